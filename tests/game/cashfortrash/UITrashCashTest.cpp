#include "game/cashfortrash/UITrashCash.hpp"

#include "game/cashfortrash/UITrashCashButton.hpp"
#include "game/cashfortrash/UITrashCashItem.hpp"
#include "game/hiddenobjects/HiddenObjectsTestWorld.hpp"
#include "support/TestApp.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace civic::game {
namespace {

using Name = UITrashCash::RewardName;
using State = UITrashCash::ResultState;

/// A city with a one-minute revenue of 1.1 (so a cash pick is worth 11), the wallets, and the panel
/// with its three pots and four items.
class UITrashCashTest : public test::AppTest {
protected:
    UITrashCashTest()
    {
        Zone& zone = world.AddZone(0);
        world.AddStation(zone, 10);
        auto& canvas = engine::CreateCanvas(App(), "Hud");
        auto& root = engine::CreateRect(*canvas.GetRectTransform(), "CashForTrash");
        panel = &root.GetGameObject().AddComponent<UITrashCash>();
        auto& panelRect = engine::CreateRect(root, "Panel");
        std::vector<engine::Ref<UITrashCashItem>> items;
        for (int i = 0; i < 4; ++i) {
            auto& itemRect = engine::CreateRect(panelRect, "Item");
            auto& reveal = engine::CreateImage(itemRect, "Reward");
            reveal.GetGameObject().SetActive(false);
            auto& item = itemRect.GetGameObject().AddComponent<UITrashCashItem>();
            UITrashCashItem::Elements art;
            art.RewardImage = &reveal;
            item.SetElements(std::move(art));
            items.emplace_back(&item);
        }
        auto& panelObject = panelRect.GetGameObject();
        UITrashCash::Elements elements;
        elements.Panel = &panelObject;
        elements.Items = std::move(items);
        elements.Result = &engine::CreateRect(panelRect, "Result").GetGameObject();
        panel->SetElements(std::move(elements));
        std::vector<UITrashCash::RewardData> pots(3);
        pots[0].Name = Name::Cash;
        pots[1].Name = Name::Gems;
        pots[2].Name = Name::Stars;
        panel->SetRewardDatas(std::move(pots));
        panel->SetContinueCost(10);
        world.Wake();
    }

    UITrashCashItem& Item(int i) { return *panel->SceneElements().Items[static_cast<std::size_t>(i)]; }

    /// One pick of the first item, waited out.
    void Pick()
    {
        ASSERT_TRUE(panel->OnItemSelected(Item(0)));
        App().StepSeconds(1.6);
        ASSERT_FALSE(panel->IsLocked());
    }

    /// Picks until the run has a result, counting the kinds won; a fail is continued with gems given
    /// for it.
    std::map<Name, int> PlayToTheEnd()
    {
        std::map<Name, int> won;
        while (panel->Result() != State::Win) {
            if (panel->Result() == State::Fail) {
                world.wallets->AddGems(10);
                EXPECT_TRUE(panel->ContinueClick());
                continue;
            }
            std::map<Name, double> before;
            for (Name name : {Name::Cash, Name::Gems, Name::Stars})
                before[name] = panel->Pot(name);
            Pick();
            for (Name name : {Name::Cash, Name::Gems, Name::Stars})
                if (panel->Pot(name) != before[name]) {
                    ++won[name];
                    EXPECT_DOUBLE_EQ(panel->Pot(name) - before[name], name == Name::Cash ? 11 : 1)
                        << "cash is ten one-minute revenues without the multiplier";
                }
        }
        return won;
    }

    test::HiddenObjectsTestWorld world{App()};
    UITrashCash* panel = nullptr;
};

TEST_F(UITrashCashTest, PicksWinUntilFourAreLeftThenOneItemOfFourIsWrong)
{
    world.wallets->AddRevenueMultiplier(0.5f);
    panel->Show();
    while (panel->Moves() > 0 && panel->Result() != State::Win) {
        const int moves = panel->Moves();
        const auto data = panel->GetRandomData();
        ASSERT_EQ(data.size(), 4u);
        const auto wrong = std::count(data.begin(), data.end(), nullptr);
        EXPECT_EQ(wrong, moves >= UITrashCash::SafeMoves ? 0 : 1) << moves << " picks left";
        for (Name name : {Name::Cash, Name::Gems, Name::Stars})
            EXPECT_TRUE(std::any_of(data.begin(), data.end(), [&](auto* d) { return d && d->Name == name; }))
                << "every kind shows at every pick";
        Pick();
        if (moves >= UITrashCash::SafeMoves) {
            EXPECT_EQ(panel->Result(), State::None) << "pick with " << moves << " left";
        }
        if (panel->Result() == State::Fail) {
            world.wallets->AddGems(10);
            ASSERT_TRUE(panel->ContinueClick());
        }
    }
    EXPECT_EQ(panel->Result(), State::Win);
}

TEST_F(UITrashCashTest, ADoubledClaimPaysTwiceEveryPotRawAndOnlyOnce)
{
    world.wallets->AddRevenueMultiplier(0.5f);
    panel->Show();
    auto won = PlayToTheEnd();
    const double cash = world.wallets->CashAmount();
    const double gems = world.wallets->Gems().Amount();
    const double stars = world.wallets->Stars().Amount();

    ASSERT_TRUE(panel->ClaimX2Click());
    EXPECT_DOUBLE_EQ(world.wallets->CashAmount(), cash + 2 * 11 * won[Name::Cash]);
    EXPECT_DOUBLE_EQ(world.wallets->Gems().Amount(), gems + 2 * won[Name::Gems]);
    EXPECT_DOUBLE_EQ(world.wallets->Stars().Amount(), stars + 2 * won[Name::Stars]);
    EXPECT_FALSE(panel->IsOpen());

    // The plain claim and a late video reward find nothing left to pay.
    EXPECT_EQ(panel->ClaimClick().Refusal, ActionRefusal::NotClaimable);
    EXPECT_EQ(panel->ClaimX2Click().Refusal, ActionRefusal::NotClaimable);
    EXPECT_DOUBLE_EQ(world.wallets->CashAmount(), cash + 2 * 11 * won[Name::Cash]);
}

TEST_F(UITrashCashTest, APlainClaimDuringTheDoublingVideoLeavesTheVideoNothing)
{
    panel->Show();
    PlayToTheEnd();
    const double potCash = panel->Pot(Name::Cash);
    const double cash = world.wallets->CashAmount();
    ASSERT_TRUE(panel->ClaimClick());
    EXPECT_EQ(panel->Pot(Name::Cash), 0) << "emptied as paid";
    EXPECT_FALSE(panel->ClaimX2Click());
    EXPECT_DOUBLE_EQ(world.wallets->CashAmount(), cash + potCash);
}

TEST_F(UITrashCashTest, PicksAreLockedWhileARevealRunsAndWhileAResultShows)
{
    panel->Show();
    ASSERT_TRUE(panel->OnItemSelected(Item(0)));
    EXPECT_EQ(panel->OnItemSelected(Item(1)).Refusal, ActionRefusal::Busy) << "during the reveal";
    App().StepSeconds(1.6);
    EXPECT_EQ(panel->Moves(), 9);

    panel->ShowResult(false);
    EXPECT_EQ(panel->OnItemSelected(Item(1)).Refusal, ActionRefusal::Busy) << "a fail waits for continue or give up";
    EXPECT_EQ(panel->Moves(), 9);
}

TEST_F(UITrashCashTest, ContinueChecksTheGemsAndAddsOnePick)
{
    panel->Show();
    PlayToTheEnd();
    ASSERT_EQ(panel->Moves(), 0);
    ASSERT_TRUE(panel->ClaimClick());

    // A run failed on its last pick: moves are at 0.
    panel->Show();
    while (panel->Moves() > 1) {
        Pick();
        if (panel->Result() == State::Fail) {
            world.wallets->AddGems(10);
            ASSERT_TRUE(panel->ContinueClick());
        }
    }
    panel->ShowResult(false);
    world.wallets->SubtractGems(world.wallets->Gems().Amount());
    world.wallets->AddGems(9);
    EXPECT_EQ(panel->ContinueClick().Refusal, ActionRefusal::NotEnoughGems);
    EXPECT_EQ(world.wallets->Gems().Amount(), 9);
    world.wallets->AddGems(1);
    ASSERT_TRUE(panel->ContinueClick());
    EXPECT_EQ(world.wallets->Gems().Amount(), 0);
    EXPECT_EQ(panel->Moves(), 2) << "one more pick";
    EXPECT_EQ(panel->Result(), State::None);
}

TEST_F(UITrashCashTest, GivingUpPaysNothing)
{
    panel->Show();
    Pick();
    panel->ShowResult(false);
    const double cash = world.wallets->CashAmount();
    ASSERT_TRUE(panel->GiveUpCLick());
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(world.wallets->CashAmount(), cash);
    EXPECT_EQ(panel->Pot(Name::Cash) + panel->Pot(Name::Gems) + panel->Pot(Name::Stars), 0);
}

TEST(UITrashCashButton, TimerTextPadsSecondsNotMinutes)
{
    struct Row {
        float remaining;
        const char* text;
    };
    for (const Row row : {Row{125, "2:05"}, Row{125.9f, "2:05"}, Row{59, "0:59"}, Row{59.99f, "0:59"},
                          Row{600, "10:00"}, Row{600.5f, "10:00"}, Row{9, "0:09"}})
        EXPECT_EQ(UITrashCashButton::TimerText(row.remaining), row.text) << row.remaining;
}

TEST(UITrashCashButton, OpensWhenItsCooldownIsOverAndStartsItAgain)
{
    test::TestApp fresh;
    engine::Application& app = fresh.App();
    app.BeginBatch();
    auto& canvas = engine::CreateCanvas(app, "Hud");
    auto& button = engine::CreateButton(*canvas.GetRectTransform(), "TrashCash", "");
    auto& label = engine::CreateText(*canvas.GetRectTransform(), "Label", "");
    auto& cooldown = button.GetGameObject().AddComponent<UITrashCashButton>();
    UITrashCashButton::Elements elements;
    elements.Button = &button;
    elements.Label = &label;
    cooldown.SetElements(std::move(elements));
    cooldown.SetDuration(600);
    cooldown.SetTimeRemaining(2);
    app.EndBatch();
    app.StepFrames(1);
    EXPECT_FALSE(button.Interactable());
    EXPECT_EQ(label.GetText(), "0:01");
    app.StepSeconds(2.1);
    EXPECT_TRUE(button.Interactable());
    EXPECT_TRUE(cooldown.IsReady());
    EXPECT_EQ(label.GetText(), "Open");

    button.OnClick().Invoke();
    EXPECT_FALSE(cooldown.IsReady());
    app.StepFrames(1);
    EXPECT_FALSE(button.Interactable());
    EXPECT_EQ(label.GetText(), "9:59");
}

} // namespace
} // namespace civic::game
