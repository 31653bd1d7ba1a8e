#include "game/hiddenobjects/UIHiddenObjectHeader.hpp"
#include "game/hiddenobjects/UIHiddenObjectsAnimations.hpp"

#include "engine/ads/AdsService.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/hiddenobjects/HiddenObjectsTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

TEST(UIHiddenObjectHeader, TheTimerRoundsUpAndTheBarShowsTheShareLeft)
{
    test::TestApp app;
    auto& canvas = engine::CreateCanvas(app.App(), "Hud");
    auto& rect = engine::CreateRect(*canvas.GetRectTransform(), "Header");
    auto& header = rect.GetGameObject().AddComponent<UIHiddenObjectHeader>();
    UIHiddenObjectHeader::Elements elements;
    elements.Icon = &engine::CreateImage(rect, "Icon");
    elements.ObjectsProgressionLabel = &engine::CreateText(rect, "Progress", "");
    elements.TimeRemainingFilledImage = &engine::CreateImage(rect, "Bar");
    elements.TimerLabel = &engine::CreateText(rect, "Timer", "");
    header.SetElements(elements);
    header.SetEventDatas({{HiddenObjectName::Duck, "ho_duck", "ho_duck_flying", "Rubber duck"}});

    header.Show(HiddenObjectName::Duck, 5);
    EXPECT_EQ(elements.Icon->Sprite(), "ho_duck");
    EXPECT_EQ(elements.ObjectsProgressionLabel->GetText(), "0/5");
    EXPECT_EQ(header.CurrentData().ClaimIcon, "ho_duck_flying");

    struct Row {
        float left;
        const char* timer;
    };
    for (const Row row : {Row{10, "10s"}, Row{9.2f, "10s"}, Row{0.01f, "1s"}, Row{40, "40s"}}) {
        header.UpdateData(2, 5, row.left / 40, row.left);
        EXPECT_EQ(elements.TimerLabel->GetText(), row.timer) << row.left;
        EXPECT_FLOAT_EQ(elements.TimeRemainingFilledImage->FillAmount(), row.left / 40);
    }
    EXPECT_EQ(elements.ObjectsProgressionLabel->GetText(), "2/5");
}

/// The event with a lose panel whose opening animation lasts half a second.
class LosePanelTest : public test::AppTest {
protected:
    LosePanelTest()
    {
        world.AddZone(10);
        auto art = std::make_shared<engine::SkeletonData>();
        art->Name = "lose";
        for (auto [name, seconds] : {std::pair{"open", 0.5f}, std::pair{"idle", 1.0f}}) {
            engine::AnimationClip clip;
            clip.Name = name;
            clip.Duration = seconds;
            art->Animations.push_back(clip);
        }
        auto& panel = App().CreateGameObject("LosePanel");
        auto& view = App().CreateGameObject("Art", &panel.GetTransform()).AddComponent<engine::SkeletonAnimation>();
        view.SetSkeletonData(art);
        auto& canvas = engine::CreateCanvas(App(), "Hud");
        moreTime = &engine::CreateButton(*canvas.GetRectTransform(), "MoreTime", "");
        auto& object = App().CreateGameObject("Animations");
        animations = &object.AddComponent<UIHiddenObjectsAnimations>();
        UIHiddenObjectsAnimations::Elements elements;
        elements.LosePanel = &panel;
        elements.LoseAnimationView = &view;
        elements.LoseOpenAnimation = "open";
        elements.LoseIdleAnimation = "idle";
        elements.LoseButtons = {moreTime};
        elements.MoreTimeButton = moreTime;
        animations->SetElements(std::move(elements));
        auto eventElements = world.event->SceneElements();
        eventElements.Animations = animations;
        world.event->SetElements(std::move(eventElements));
        world.Wake();
        world.event->StartEvent(false);
        App().StepSeconds(test::HiddenObjectsTestWorld::Duration + 0.2);
    }

    engine::AdsService& Ads() { return *App().GetSystem<engine::AdsService>(); }

    test::HiddenObjectsTestWorld world{App()};
    UIHiddenObjectsAnimations* animations = nullptr;
    engine::Button* moreTime = nullptr;
};

TEST_F(LosePanelTest, LeftAloneItClosesSixSecondsAfterOpeningAndTheEventEndsUnpaid)
{
    ASSERT_TRUE(world.event->IsTimedOut());
    ASSERT_TRUE(animations->IsLoseVisible());
    App().StepSeconds(0.5 + UIHiddenObjectsAnimations::LoseChoiceSeconds - 0.3);
    EXPECT_TRUE(animations->IsLoseVisible()) << "not yet: six seconds after the opening animation";
    EXPECT_TRUE(world.event->IsTimedOut());
    App().StepSeconds(0.6);
    EXPECT_EQ(world.event->OutData(), nullptr);
    App().StepSeconds(0.3);
    EXPECT_FALSE(animations->IsLoseVisible());
}

TEST_F(LosePanelTest, TheMoreTimeVideoWithItsRewardKeepsTheEvent)
{
    Ads().Initialize();
    Ads().AddRewardedListener(&LoadScene::OnRewarded);
    App().StepFrames(2);
    ASSERT_TRUE(Ads().IsRewardedVideoAvailable());
    animations->OnMoreTimePressed();
    App().StepSeconds(UIHiddenObjectsAnimations::LoseChoiceSeconds + 2);
    ASSERT_NE(world.event->OutData(), nullptr) << "the timeout did not end the event";
    EXPECT_TRUE(world.event->IsRunning());
    EXPECT_FALSE(animations->IsLoseVisible());
    Ads().RemoveRewardedListener(&LoadScene::OnRewarded);
}

TEST_F(LosePanelTest, AVideoClosedWithoutItsRewardBringsThePanelBackAndItClosesItself)
{
    Ads().Initialize(); // nobody routes the reward: the video pays nothing
    App().StepFrames(2);
    animations->OnMoreTimePressed();
    EXPECT_FALSE(animations->IsLoseVisible()) << "hidden while the video plays";
    App().StepFrames(3);
    ASSERT_TRUE(animations->IsLoseVisible()) << "the panel is back";
    EXPECT_TRUE(world.event->IsTimedOut());
    App().StepSeconds(0.5 + UIHiddenObjectsAnimations::LoseChoiceSeconds + 0.5);
    EXPECT_EQ(world.event->OutData(), nullptr) << "it closed itself again and ended the event";
}

} // namespace
} // namespace civic::game
