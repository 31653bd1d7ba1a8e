#include "game/hud/LevelProgressBarUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/hud/CoinProgressBarUI.hpp"
#include "game/hud/HudTestArt.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "game/city/Zone.hpp"
#include "kit/EventManager.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

constexpr int CoinsCount = 5;

class LevelProgressBar : public test::AppTest {
protected:
    /// Two zones of ten levels each (20 in all); a level of 0 leaves that station unbought.
    void StartCity(int levelA, int levelB)
    {
        stations = {&Station("A", 1, levelA), &Station("B", 2, levelB)};
        std::vector<engine::Ref<Zone>> zones;
        for (StationPlace* station : stations) {
            auto& zone = App().CreateGameObject(station->GetGameObject().Name() + "Zone").AddComponent<Zone>();
            zone.SetStationPlace(station);
            zones.emplace_back(&zone);
        }
        manager = &test::MakeGameplayManager(App());
        manager->SetZones(std::move(zones));
        Frames(1);
        manager->CashChanged().Add([this](double amount) {
            payments.push_back(amount - cash);
            cash = amount;
        });
        cash = manager->CurrencyAmount();
    }

    StationPlace& Station(const std::string& name, int id, int level)
    {
        test::StationDesign design;
        design.Guid = "5a0000000000000000000000000000" + std::to_string(10 + id);
        design.Fraction = fraction;
        design.MaxLevel = 10;
        if (level > 0) {
            SaveManager::SetStationBought(design.Guid);
            SaveManager::SetStationLevel(design.Guid, level);
        }
        return test::MakeStation(App(), test::MakeStationData(design), 1, name);
    }

    LevelProgressBarUI& MakeBar()
    {
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        auto& root = engine::CreateRect(canvas, "LevelBar");
        auto& bar = root.GetGameObject().AddComponent<LevelProgressBarUI>();
        bar.SetFillImage(&engine::CreateImage(root, "Fill"));
        bar.SetContainer(&engine::CreateRect(root, "Coins"));
        bar.SetRewardArt(&test::AddWidgetArt(root.GetGameObject()));
        bar.SetCoinsCount(CoinsCount);
        bar.SetCoinTemplate(engine::MakeUiPrefab("Coin", [](engine::GameObject& coin) {
            auto& ui = coin.AddComponent<CoinProgressBarUI>();
            ui.SetCoinImage(&coin.AddComponent<engine::Image>());
            ui.SetCoinSprite("coin");
            ui.SetCoinSpriteClaimed("coin_claimed");
        }));
        return bar;
    }

    void Upgrade(int station, int level)
    {
        stations[static_cast<std::size_t>(station)]->UpdateData(level);
        kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationUpgraded(stations[static_cast<std::size_t>(station)]));
    }

    static std::vector<bool> Claimed(const LevelProgressBarUI& bar)
    {
        std::vector<bool> claimed;
        for (CoinProgressBarUI* coin : bar.Coins()) {
            claimed.push_back(coin->IsClaimed());
            EXPECT_EQ(coin->CoinImage()->Sprite(), coin->IsClaimed() ? "coin_claimed" : "coin");
        }
        return claimed;
    }

    std::shared_ptr<FractionConfig> fraction = test::MakeFraction("Recycling", "f1000000000000000000000000000001");
    std::vector<StationPlace*> stations;
    GameplayManager* manager = nullptr;
    double cash = 0;
    std::vector<double> payments;
};

struct Row {
    const char* name;
    int levelA, levelB;
    float extraMultiplier;
    std::vector<bool> claimedAtStart;
    std::vector<std::pair<int, int>> upgrades; ///< station, new level
    std::vector<double> payments;
    std::vector<bool> claimedAtEnd;
    float fillAtEnd;

    friend void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }
};

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows{
        {"two of twenty levels reach coin 0's mark 0.1", 1, 0, 0, {0, 0, 0, 0, 0}, {{0, 2}}, {100}, {1, 0, 0, 0, 0}, 0.1f},
        {"one upgrade past two marks pays both in order", 1, 0, 0, {0, 0, 0, 0, 0}, {{0, 6}}, {100, 500},
         {1, 1, 0, 0, 0}, 0.3f},
        {"marks passed before the start pay nothing", 6, 0, 0, {1, 1, 0, 0, 0}, {{0, 7}}, {}, {1, 1, 0, 0, 0}, 0.35f},
        {"later coins pay 1000, 10000, then 50000", 6, 1, 0, {1, 1, 0, 0, 0}, {{0, 10}, {1, 10}}, {1000, 10000, 50000},
         {1, 1, 1, 1, 1}, 1.0f},
        {"the revenue multiplier applies", 1, 0, 1, {0, 0, 0, 0, 0}, {{0, 2}}, {200}, {1, 0, 0, 0, 0}, 0.1f},
        {"an upgrade short of the next mark pays nothing", 2, 0, 0, {1, 0, 0, 0, 0}, {{0, 5}}, {}, {1, 0, 0, 0, 0}, 0.25f},
    };
    return rows;
}

class LevelProgressBarRows : public LevelProgressBar, public ::testing::WithParamInterface<Row> {};

TEST_P(LevelProgressBarRows, PaysEachCoinOnceWhenTheBarPassesIt)
{
    const Row& row = GetParam();
    StartCity(row.levelA, row.levelB);
    manager->AddRevenueMultiplier(row.extraMultiplier);
    auto& bar = MakeBar();
    bar.Initialize();
    EXPECT_EQ(bar.MaxUpgrades(), 20);
    EXPECT_EQ(Claimed(bar), row.claimedAtStart);
    EXPECT_TRUE(payments.empty()) << "initialising pays nothing";

    for (auto [station, level] : row.upgrades)
        Upgrade(station, level);

    EXPECT_EQ(payments, row.payments);
    EXPECT_EQ(Claimed(bar), row.claimedAtEnd);
    EXPECT_FLOAT_EQ(bar.FillImage()->FillAmount(), row.fillAtEnd);
    EXPECT_EQ(test::Playing(*bar.RewardArt()), row.payments.empty() ? "" : "animation");

    // The same state heard again pays nothing more.
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationUpgraded(stations[0]));
    EXPECT_EQ(payments, row.payments);
}

INSTANTIATE_TEST_SUITE_P(Coins, LevelProgressBarRows, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return "Row" + std::to_string(info.index); });

TEST_F(LevelProgressBar, WithoutStationLevelsTheBarStaysEmpty)
{
    manager = &test::MakeGameplayManager(App());
    Frames(1);
    auto& bar = MakeBar();
    bar.Initialize();
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationUpgraded(nullptr));
    EXPECT_FLOAT_EQ(bar.Fill(), 0);
    EXPECT_EQ(Claimed(bar), std::vector<bool>(CoinsCount, false));
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), SaveManager::StartCurrency);
}

TEST_F(LevelProgressBar, LeavingTheSceneStopsListeningAndPassesTheTutorial)
{
    StartCity(1, 0);
    auto& bar = MakeBar();
    bar.Initialize();
    ASSERT_FALSE(SaveManager::IsTutorialPassed());
    App().Destroy(&bar.GetGameObject());
    Frames(1);
    EXPECT_TRUE(SaveManager::IsTutorialPassed());
    Upgrade(0, 10);
    EXPECT_TRUE(payments.empty());
}

} // namespace
} // namespace civic::game
