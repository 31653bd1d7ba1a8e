/*
 * Checks the reward chest: which rewards a draw gives, when they are paid, and how they come out
 * tap by tap. The fixture builds the chest pop-up and a claim widget whose opening event is bound
 * to the chest's SHow, so a finished seventh step opens the chest without the widget knowing it.
 * Rewards are granted as the chest is shown, or earlier by Grant, and the taps that follow are
 * presentation and pay nothing more. Tests move time by stepping the app, so animation lengths in
 * the fixture and the waits in the tests belong together.
 */
#include "game/rewards/Chest.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/economy/Wallets.hpp"
#include "game/rewards/Boosters.hpp"
#include "game/rewards/ChestItem.hpp"
#include "game/widgets/UIChestClaim.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

std::shared_ptr<engine::SkeletonData> ChestArt()
{
    auto data = std::make_shared<engine::SkeletonData>();
    data->Name = "chest";
    for (auto name : {Chest::AppearAnimation, Chest::IdleClosedAnimation, Chest::IdleOpenedAnimation, Chest::OpenAnimation})
        data->Animations.push_back({.Name = std::string(name), .Duration = 0.5f});
    // Index 0 supplies the widget's resting loop, loop_0; 1 to 7 supply a reward animation and a
    // loop for each of its steps.
    for (int k = 0; k <= 7; ++k) {
        data->Animations.push_back({.Name = "reward_" + std::to_string(k), .Duration = 0.3f});
        data->Animations.push_back({.Name = "loop_" + std::to_string(k), .Duration = 1});
    }
    return data;
}

/// A chest pop-up with three flying items and three result slots, and a chest-claim widget of seven
/// steps that opens it.
class ChestTest : public test::AppTest {
protected:
    void SetUp() override
    {
        wallets = &App().CreateGameObject("Wallets").AddComponent<Wallets>();
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        auto& popup = engine::CreateRect(canvas, "Chest");
        chest = &popup.GetGameObject().AddComponent<Chest>();
        Chest::Elements elements;
        elements.Label = &engine::CreateText(popup, "Label", "");
        elements.StartPoint = &engine::CreateRect(popup, "Start").GetTransform();
        auto& end = engine::CreateRect(popup, "End");
        end.SetAnchoredPosition({0, 300});
        elements.EndPoint = &end.GetTransform();
        auto& view = engine::CreateImage(popup, "View");
        elements.AnimationView = &view.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        elements.AnimationView->SetSkeletonData(ChestArt());
        // Three places of each kind against two rewards in a draw, so the tests can check that the
        // spare third place stays hidden.
        for (int i = 0; i < 3; ++i) {
            elements.GearItems.emplace_back(&Item(popup, "Gear"));
            elements.ResultItems.emplace_back(&Item(popup, "Result"));
        }
        auto& result = engine::CreateRect(popup, "Result");
        elements.ResultPanel = &result.GetGameObject().AddComponent<engine::CanvasGroup>();
        elements.BackButton = &engine::CreateRect(popup, "Back").GetGameObject();
        chest->SetElements(elements);
        // The amounts behind the expected numbers below: 15 gems in each draw, plus either 3 hints
        // or 2 magnets.
        chest->SetDatas({{Chest::ItemName::Crystals, "icon_gem", 15},
                         {Chest::ItemName::Hint, "reward_hint", 3},
                         {Chest::ItemName::Magnet, "reward_magnet", 2}});
        // The pop-up starts inactive, so the chest's own SHow has to bring it up.
        popup.GetGameObject().SetActive(false);

        auto& widget = engine::CreateImage(canvas, "ChestClaim");
        claim = &widget.GetGameObject().AddComponent<UIChestClaim>();
        UIChestClaim::Elements claimElements;
        claimElements.AnimationView = &widget.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        claimElements.AnimationView->SetSkeletonData(ChestArt());
        claimElements.DefaultAnimation = "loop_0";
        for (int k = 1; k <= 7; ++k)
            claimElements.Datas.push_back({"reward_" + std::to_string(k), "loop_" + std::to_string(k)});
        claimElements.Star = &engine::CreateRect(canvas, "Star");
        claim->SetElements(claimElements);
        // The bound delegate is the sole link between widget and chest; without it the seventh
        // step would play and nothing would open.
        claim->WhenChestOpens().Add(engine::Delegate<void()>(chest, &Chest::SHow));
        // One frame lets the new components start before a test touches them.
        Frames(1);
    }

    ChestItem& Item(engine::RectTransform& parent, const std::string& name)
    {
        auto& image = engine::CreateImage(parent, name);
        auto& item = image.GetGameObject().AddComponent<ChestItem>();
        item.SetImage(&image);
        return item;
    }

    // Name of the animation on track 0, or an empty string when the track is idle, so a comparison
    // fails plainly where a null entry would crash.
    std::string Playing(engine::SkeletonAnimation* view)
    {
        auto* entry = view->AnimationState().GetCurrent(0);
        return entry ? entry->AnimationName() : "";
    }

    Wallets* wallets = nullptr;
    Chest* chest = nullptr;
    UIChestClaim* claim = nullptr;
};

// The draw is passed in rather than rolled, which makes both sides of the boundary testable: 80
// still gives the hint, 81 already the magnet. Crystals come first whatever the draw.
TEST_F(ChestTest, TheDrawPicksTheHintUpTo80AndTheMagnetFrom81)
{
    const std::pair<int, Chest::ItemName> table[] = {
        {0, Chest::ItemName::Hint}, {80, Chest::ItemName::Hint}, {81, Chest::ItemName::Magnet}, {99, Chest::ItemName::Magnet}};
    for (auto [draw, booster] : table) {
        auto rewards = chest->GetRewards(draw);
        ASSERT_EQ(rewards.size(), 2u);
        EXPECT_EQ(rewards[0].Name, Chest::ItemName::Crystals);
        EXPECT_EQ(rewards[1].Name, booster) << "draw " << draw;
    }
}

TEST_F(ChestTest, ShowingGrantsAtOnceAndTheItemsFlyOutOnePerTap)
{
    // Booster counts are compared with their values before the show, so the test does not assume
    // they begin at zero.
    const int hints = Boosters::Hints(), magnets = Boosters::Magnets();
    chest->SHow();
    EXPECT_TRUE(chest->IsOpen());
    EXPECT_EQ(wallets->Gems().Amount(), 15);
    // SHow rolls its own draw, so either booster is right, but exactly one may grow, and by its
    // own amount.
    EXPECT_TRUE((Boosters::Hints() == hints + 3 && Boosters::Magnets() == magnets)
                || (Boosters::Hints() == hints && Boosters::Magnets() == magnets + 2));
    const auto& elements = chest->GetElements();
    EXPECT_TRUE(elements.GearItems[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(elements.GearItems[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(elements.GearItems[2]->GetGameObject().ActiveSelf());
    // The label counts the items still in the chest: 2 now, then one fewer with each tap.
    EXPECT_EQ(elements.Label->GetText(), "2");
    EXPECT_FALSE(elements.BackButton->ActiveSelf());
    // Longer than the 0.5 s appear animation, so the chest has gone on to its closed idle loop.
    App().StepSeconds(0.6);
    EXPECT_EQ(Playing(elements.AnimationView.Get()), Chest::IdleClosedAnimation);

    chest->Open();
    EXPECT_EQ(elements.Label->GetText(), "1");
    // Two frames leave the first item still in flight, which the next tap depends on.
    Frames(2);
    // A tap during the first flight ends it at once and sends the second.
    chest->Open();
    EXPECT_FALSE(elements.GearItems[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(elements.Label->GetText(), "0");
    // Time for the second flight and for the result panel to fade in; the back button appears only
    // after the last item is out.
    App().StepSeconds(1.5);
    EXPECT_TRUE(elements.BackButton->ActiveSelf());
    EXPECT_FLOAT_EQ(elements.ResultPanel->Alpha(), 1);
    EXPECT_TRUE(elements.ResultItems[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(elements.ResultItems[2]->GetGameObject().ActiveSelf());
    chest->Open(); // nothing left: nothing happens
    chest->Hide();
    EXPECT_FALSE(chest->IsOpen());
}

// Grant pays and remembers its draw. A later SHow must present that same draw, hence the sprite
// comparison, and leave the gems at 15 and not 30.
TEST_F(ChestTest, AGrantMadeBeforeTheShowIsShownAndNotPaidAgain)
{
    const auto granted = chest->Grant();
    EXPECT_EQ(wallets->Gems().Amount(), 15);
    chest->SHow();
    EXPECT_EQ(wallets->Gems().Amount(), 15);
    EXPECT_EQ(chest->RewardedSprites()[1], granted[1].Sprite);
}

TEST_F(ChestTest, TheClaimWidgetsSeventhStarOpensTheChest)
{
    // Six steps are already filled, so the animation for step 7 completes the row and fires the
    // opening event.
    claim->Setup(6);
    claim->StartCoroutine(claim->PlayRewardAnimationAsync(7));
    // After 0.3 s the chest must still be closed; by 1.3 s in total it is open and has paid.
    App().StepSeconds(0.3);
    EXPECT_FALSE(chest->IsOpen());
    App().StepSeconds(1.0);
    EXPECT_TRUE(chest->IsOpen());
    EXPECT_EQ(wallets->Gems().Amount(), 15);
}

} // namespace
} // namespace civic::game
