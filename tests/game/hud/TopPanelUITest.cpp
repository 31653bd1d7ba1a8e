#include "game/hud/TopPanelUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/economy/Wallets.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "support/TestApp.hpp"

#include <array>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace civic::game {
namespace {

class TopPanel : public test::AppTest {
protected:
    void SetUp() override
    {
        manager = &test::MakeGameplayManager(App());
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        auto& root = engine::CreateRect(canvas, "TopPanel");
        root.GetGameObject().SetActive(false);
        panel = &root.GetGameObject().AddComponent<TopPanelUI>();
        panel->SetCashItemUI(&Item(root, "Cash"));
        panel->SetGemsItemUI(&Item(root, "Gems"));
        panel->SetStarsItemUI(&Item(root, "Stars"));
        panel->SetSceneStarsItemUI(&Item(root, "SceneStars"));
        root.GetGameObject().SetActive(true);
        Frames(1);
    }

    CurrencyItemUI& Item(engine::RectTransform& parent, const std::string& name)
    {
        auto& rect = engine::CreateRect(parent, name);
        auto& item = rect.GetGameObject().AddComponent<CurrencyItemUI>();
        item.SetCurrencyAmountTextField(&engine::CreateText(rect, name + "Amount", "?"));
        return item;
    }

    static std::string TextOf(const CurrencyItemUI* item) { return item->CurrencyAmountText()->GetText(); }

    void ExpectShowsTheWallets() const
    {
        EXPECT_EQ(TextOf(panel->CashItemUI()), NumberFormatter::StringFormat(manager->Currency().Amount()));
        EXPECT_EQ(TextOf(panel->GemsItemUI()), NumberFormatter::StringFormat(manager->Gems().Amount()));
        EXPECT_EQ(TextOf(panel->StarsItemUI()), NumberFormatter::StringFormat(manager->Stars().Amount()));
        EXPECT_EQ(TextOf(panel->SceneStarsItemUI()), TextOf(panel->StarsItemUI()));
    }

    GameplayManager* manager = nullptr;
    TopPanelUI* panel = nullptr;
};

TEST_F(TopPanel, TextsFollowEveryWalletChange)
{
    EXPECT_EQ(TextOf(panel->CashItemUI()), "3") << "the start cash, shown at once";
    ExpectShowsTheWallets();

    struct Row {
        const char* change;
        std::function<void(GameplayManager&)> apply;
    };
    const std::vector<Row> rows{
        {"cash up", [](GameplayManager& m) { m.AddRawMoney(1497); }},
        {"cash down", [](GameplayManager& m) { m.SubtractMoney(500); }},
        {"cash in millions", [](GameplayManager& m) { m.AddRawMoney(2'345'000); }},
        {"gems", [](GameplayManager& m) { m.AddGems(1250); }},
        {"stars up", [](GameplayManager& m) { m.AddStars(7); }},
        {"stars down", [](GameplayManager& m) { m.SubstractStars(2); }},
        {"all at zero", [](GameplayManager& m) {
             m.SubtractMoney(m.CurrencyAmount());
             m.SubtractGems(m.Gems().Amount());
             m.SubstractStars(m.Stars().Amount());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        row.apply(*manager);
        ExpectShowsTheWallets();
    }
}

TEST_F(TopPanel, ShowsAbbreviatedAmounts)
{
    manager->AddRawMoney(1497);
    EXPECT_EQ(TextOf(panel->CashItemUI()), "1.5k");
}

TEST_F(TopPanel, StopsListeningWhenDestroyed)
{
    auto& wallets = manager->Wallets();
    const auto listeners = [&] {
        return std::array{wallets.CashChanged().Count(), wallets.GemsChanged().Count(),
                          wallets.StarsChanged().Count()};
    };
    const auto listening = listeners();
    App().Destroy(&panel->GetGameObject());
    Frames(1);
    const auto after = listeners();
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i] + 1, listening[i]) << "wallet " << i << " still calls the destroyed panel";
    // A listener left behind would be called on a destroyed panel (ASan reports the use).
    manager->AddRawMoney(10);
    manager->AddGems(1);
    manager->AddStars(1);
}

} // namespace
} // namespace civic::game
