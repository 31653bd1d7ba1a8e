#include "game/cards/CardsInventory.hpp"

#include "engine/Files.hpp"
#include "engine/GameObject.hpp"
#include "game/cards/CardActions.hpp"
#include "game/cards/CardConfig.hpp"
#include "game/economy/Wallets.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <thread>

namespace civic::game {
namespace {

using engine::LogLevel;

std::shared_ptr<const CardConfig> MakeCard(const std::string& guid, AbilitiesName ability, int unlockPrice = 10,
                                           double firstPrice = 20, float growth = 1.5f, float perLevel = 5)
{
    CardConfig::Fields fields;
    fields.Name = guid;
    fields.Icon = "card_" + guid;
    fields.UnlockPrice = unlockPrice;
    fields.Price = {firstPrice, growth, CalculationMethod::Coefficient};
    fields.Ability.Ability = ability;
    fields.Ability.Method = CalculationMethod::Linear;
    fields.Ability.TargetValue = 0;
    fields.Ability.SecondValue = perLevel;
    return std::make_shared<const CardConfig>(kit::GUID(guid), std::move(fields));
}

const std::string StartupId = "0123456789abcdef0123456789abcdef";

/// A scene with wallets and an inventory of three card types, the first one held from the start.
class CardsInventoryTest : public test::AppTest {
protected:
    void SetUp() override { Start(); }

    void Start()
    {
        wallets = &App().CreateGameObject("Wallets").AddComponent<Wallets>();
        auto& object = App().CreateGameObject("Inventory");
        object.SetActive(false);
        inventory = &object.AddComponent<CardsInventory>();
        inventory->SetCardConfigs({speed, revenue, tips});
        inventory->SetStartupCards({{StartupId, speed, 1}});
        object.SetActive(true);
        Frames(1);
    }

    /// Frames until the document's writes have landed.
    void Settle()
    {
        DataSaver saver(App(), "inventory");
        for (int i = 0; i < 1000 && saver.IsSaving(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(saver.IsSaving());
    }

    std::filesystem::path File() const { return app.DataFolder() / "inventory.json"; }
    nlohmann::json Saved() const { return nlohmann::json::parse(engine::ReadFile(File()).value_or("null")); }

    std::shared_ptr<const CardConfig> speed = MakeCard("aaaa0000aaaa0000aaaa0000aaaa0000", AbilitiesName::GarbageTrucksMoveFaster);
    std::shared_ptr<const CardConfig> revenue = MakeCard("bbbb0000bbbb0000bbbb0000bbbb0000", AbilitiesName::MoreRevenueFromRecycling, 15);
    std::shared_ptr<const CardConfig> tips = MakeCard("cccc0000cccc0000cccc0000cccc0000", AbilitiesName::TipsAfterSolvingProblem, 20);
    Wallets* wallets = nullptr;
    CardsInventory* inventory = nullptr;
};

TEST_F(CardsInventoryTest, AFirstStartHoldsTheStartupCardsAndEveryOtherAtLevelZeroAndWritesThemAtOnce)
{
    EXPECT_EQ(log.Count(LogLevel::Warning, "No save file found."), 1);
    ASSERT_EQ(inventory->CardHolders().size(), 3u);
    EXPECT_EQ(inventory->CardHolders()[0].ID, StartupId);
    EXPECT_EQ(inventory->CardHolders()[0].Level, 1);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(inventory->CardHolders()[i].Level, 0);
        EXPECT_TRUE(CardsInventory::IsCardId(inventory->CardHolders()[i].ID));
    }
    EXPECT_EQ(inventory->CardHolders()[1].Config, revenue);
    EXPECT_EQ(inventory->CardHolders()[2].Config, tips);
    EXPECT_NE(inventory->CardHolders()[1].ID, inventory->CardHolders()[2].ID);
    Settle();
    EXPECT_EQ(Saved()["Items"].size(), 3u);
    EXPECT_EQ(Saved()["Items"][1]["ID"], inventory->CardHolders()[1].ID);
}

TEST_F(CardsInventoryTest, ThreeLevelUpsInOneFrameAreWrittenInOrderAndReadBack)
{
    Settle();
    log.Clear();
    const CardHolder holder = inventory->CardHolders()[1];
    inventory->UpgradeCardLevel(holder);
    inventory->UpgradeCardLevel(holder);
    auto third = inventory->UpgradeCardLevel(holder);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Level, 3);
    Settle();
    EXPECT_EQ(log.Count(LogLevel::Info, "Game saved successfully."), 3);
    EXPECT_EQ(Saved()["Items"][1]["Level"], 3);

    inventory->LoadData();
    ASSERT_EQ(inventory->CardHolders().size(), 3u);
    EXPECT_EQ(inventory->CardHolders()[1].ID, holder.ID);
    EXPECT_EQ(inventory->CardHolders()[1].Level, 3);
}

TEST_F(CardsInventoryTest, AddingACardTypeAlreadyHeldReturnsItAndWritesNothing)
{
    Settle();
    log.Clear();
    const CardHolder held = inventory->AddCard(revenue);
    EXPECT_EQ(held.ID, inventory->CardHolders()[1].ID);
    EXPECT_EQ(held.Level, 0);
    EXPECT_FALSE(DataSaver(App(), "inventory").IsSaving());
    EXPECT_EQ(inventory->CardHolders().size(), 3u);
}

TEST_F(CardsInventoryTest, OnlyUnlockedCardsGiveTheirAbility)
{
    auto abilities = inventory->GetEquippedAbilities();
    EXPECT_EQ(abilities.size(), 1u);
    EXPECT_FLOAT_EQ(abilities[AbilitiesName::GarbageTrucksMoveFaster], 5);
    EXPECT_FALSE(abilities.contains(AbilitiesName::MoreRevenueFromRecycling));
}

TEST_F(CardsInventoryTest, OneHolderIsStoredAsOneItemWithItsMembersInOrder)
{
    inventory->SetCardConfigs({speed});
    inventory->SetStartupCards({{StartupId, speed, 2}});
    inventory->ClearSave();
    Settle();
    inventory->LoadData();
    EXPECT_EQ(inventory->Serialize(),
              R"({"Items":[{"ID":"0123456789abcdef0123456789abcdef","CardID":"aaaa0000aaaa0000aaaa0000aaaa0000","Level":2}]})");
}

TEST_F(CardsInventoryTest, ALevelUpOfAnUnknownCardChangesAndSavesNothing)
{
    Settle();
    EXPECT_FALSE(inventory->UpgradeCardLevel({"ffffffffffffffffffffffffffffffff", revenue, 0}));
    EXPECT_FALSE(DataSaver(App(), "inventory").IsSaving());
}

TEST_F(CardsInventoryTest, AFileThatCannotBeUnderstoodIsMovedAsideAndThePlayerIsTold)
{
    Settle();
    App().Wall().Set(engine::WallClock::TimePoint(std::chrono::sys_days{std::chrono::year{2026} / 1 / 2}));
    ASSERT_TRUE(engine::ReplaceFile(File(), R"({"Items": [ {"ID": "x", )"));
    log.Clear();
    inventory->LoadData();
    const auto aside = app.DataFolder() / "inventory.json.corrupt-20260102T000000Z";
    EXPECT_EQ(engine::ReadFile(aside), R"({"Items": [ {"ID": "x", )");
    EXPECT_TRUE(inventory->LoadNotice());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved to"));
    EXPECT_EQ(inventory->CardHolders()[0].ID, StartupId);
    Settle();
    EXPECT_EQ(Saved()["Items"].size(), 3u);

    // An empty file is the designers' reset, not damage: nothing is moved or told.
    inventory->DismissLoadNotice();
    ASSERT_TRUE(engine::ReplaceFile(File(), ""));
    inventory->LoadData();
    EXPECT_FALSE(inventory->LoadNotice());
}

TEST_F(CardsInventoryTest, SavedCardsOfUnknownTypesAreKeptAsTheyStand)
{
    const std::string foreign = R"({"ID":"99999999999999999999999999999999","CardID":"dddd0000dddd0000dddd0000dddd0000","Level":7,"Extra":true})";
    ASSERT_TRUE(engine::ReplaceFile(
        File(), R"({"Items":[)" + foreign + R"(,{"ID":"11111111111111111111111111111111","CardID":"bbbb0000bbbb0000bbbb0000bbbb0000","Level":2}]})"));
    inventory->LoadData();
    EXPECT_FALSE(inventory->LoadNotice());
    ASSERT_EQ(inventory->CardHolders().size(), 3u);
    EXPECT_EQ(inventory->CardHolders()[0].Config, revenue);
    EXPECT_EQ(inventory->CardHolders()[0].Level, 2);
    inventory->UpgradeCardLevel(inventory->CardHolders()[0]);
    Settle();
    const auto items = Saved()["Items"];
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3], nlohmann::json::parse(foreign));
    EXPECT_EQ(items[0]["Level"], 3);
}

TEST_F(CardsInventoryTest, AFileThatCannotBeOpenedIsLeftAlone)
{
    Settle();
    std::filesystem::remove(File());
    std::filesystem::create_directories(File());
    inventory->LoadData();
    EXPECT_EQ(inventory->CardHolders().size(), 3u);
    EXPECT_FALSE(DataSaver(App(), "inventory").IsSaving());
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(CardsInventoryTest, BuyingALevelChargesOnlyOnceTheLevelRose)
{
    const CardHolder locked = inventory->CardHolders()[1];
    EXPECT_EQ(CardActions::BuyLevel(locked).Refusal, ActionRefusal::NotEnoughGems);

    wallets->AddGems(100);
    EXPECT_EQ(CardActions::BuyLevel({"ffffffffffffffffffffffffffffffff", revenue, 0}).Refusal, ActionRefusal::NotFound);
    EXPECT_EQ(wallets->Gems().Amount(), 100);

    CardHolder upgraded;
    auto bought = CardActions::BuyLevel(locked, &upgraded);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought.Cost, 15); // the unlock price
    EXPECT_EQ(upgraded.Level, 1);
    EXPECT_EQ(wallets->Gems().Amount(), 85);
    // A holder from before that purchase is priced from the collection's copy.
    bought = CardActions::BuyLevel(locked, &upgraded);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought.Cost, 20);
    EXPECT_EQ(upgraded.Level, 2);
}

TEST(CardConfig, PricesFollowTheUnlockPriceThenTheCurve)
{
    auto card = MakeCard("aaaa0000aaaa0000aaaa0000aaaa0000", AbilitiesName::PoliceCarsMoveFaster, 10, 20, 1.5f);
    const std::pair<int, double> table[] = {{0, 10}, {1, 20}, {2, 30}, {3, 45}, {4, 67.5}};
    for (auto [level, price] : table)
        EXPECT_DOUBLE_EQ(card->LevelPrice(level), price) << "level " << level;
}

} // namespace
} // namespace civic::game
