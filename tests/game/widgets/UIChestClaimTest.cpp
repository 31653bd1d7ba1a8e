/*
 * Plays a chest widget's reward steps against a skeleton made up in memory. The fixture gives it
 * an idle clip named "empty" plus a reward clip and a looping clip for each of seven steps. Tests
 * then set a star count directly, or run the reward coroutine and step time, and read the current
 * animation on track 0. Reaching the seventh star must open the chest and return the widget to its
 * empty state.
 */
#include "game/widgets/UIChestClaim.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace civic::game {
namespace {

/// A widget with seven fill steps, each with a half-second reward.
class UIChestClaimTest : public test::AppTest {
protected:
    UIChestClaimTest()
    {
        auto data = std::make_shared<engine::SkeletonData>();
        data->Name = "chest_claim";
        auto clip = [&](std::string name, float seconds) {
            engine::AnimationClip made;
            made.Name = std::move(name);
            made.Duration = seconds;
            data->Animations.push_back(made);
        };
        clip("empty", 1);
        UIChestClaim::Elements elements;
        elements.DefaultAnimation = "empty";
        for (int k = 1; k <= 7; ++k) {
            clip("reward_" + std::to_string(k), 0.5f);
            clip("loop_" + std::to_string(k), 1);
            // Step k is stored at index k - 1, so the order of this loop ties each star count to
            // its clips.
            elements.Datas.push_back({"reward_" + std::to_string(k), "loop_" + std::to_string(k)});
        }
        auto& canvas = engine::CreateCanvas(App(), "Panel");
        auto& rect = engine::CreateRect(*canvas.GetRectTransform(), "ChestClaim");
        view = &rect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        view->SetSkeletonData(data);
        elements.AnimationView = view;
        elements.Star = &engine::CreateRect(rect, "Star");
        widget = &rect.GetGameObject().AddComponent<UIChestClaim>();
        // The elements are moved into the widget, so they have to be complete by now.
        widget->SetElements(std::move(elements));
    }

    std::string Playing() const
    {
        const auto* entry = view->AnimationState().GetCurrent(0);
        // With nothing on the track the name is empty, which matches none of the expected clips.
        return entry ? entry->AnimationName() : "";
    }

    engine::SkeletonAnimation* view = nullptr;
    UIChestClaim* widget = nullptr;
};

TEST_F(UIChestClaimTest, SetupLoopsTheStepsIdleAndAFullChestShowsTheEmptyOne)
{
    struct Row {
        int stars;
        const char* idle;
    };
    // Both ends of the range share the empty idle: no stars yet, and a full chest that has been
    // used up. Counts in between loop their own step.
    for (const Row row : {Row{0, "empty"}, Row{3, "loop_3"}, Row{6, "loop_6"}, Row{7, "empty"}}) {
        widget->Setup(row.stars);
        EXPECT_EQ(Playing(), row.idle) << row.stars << " stars";
    }
}

TEST_F(UIChestClaimTest, TheSeventhStarOpensTheChestAndEmptiesTheWidget)
{
    int opened = 0;
    widget->WhenChestOpens().Add([&] { ++opened; });
    widget->StartCoroutine(widget->PlayRewardAnimationAsync(6));
    App().StepSeconds(1.5);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Playing(), "loop_6");
    widget->StartCoroutine(widget->PlayRewardAnimationAsync(7));
    App().StepSeconds(0.7);
    EXPECT_EQ(Playing(), "reward_7");
    // This makes 1.3 s since the call, by which the reward has ended, the event has fired once and
    // the count is back at 0.
    App().StepSeconds(0.6);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Playing(), "empty");
    EXPECT_EQ(widget->StarsCount(), 0);
}

} // namespace
} // namespace civic::game
