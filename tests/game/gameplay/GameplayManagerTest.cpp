/*
 * Checks how a gameplay manager runs the wallets, the zones and their stations, the upgrade offers
 * and the rewards, mostly through its public calls and the values they leave in the save. Tests
 * build zones with MakeZone, write saved state through SaveManager and then step one frame, in
 * which the manager's start reads that state. Anything the start must see therefore has to be set
 * before that frame. Fractions are passed as raw pointers owned by the fixture, and a station is
 * picked out by its fraction, in some calls together with a station index.
 */
#include "game/gameplay/GameplayManager.hpp"

#include "engine/Time.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "game/city/Zone.hpp"
#include "game/upgrades/RevenueIncreaseItemData.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/upgrades/UpgradesItemDataContainer.hpp"
#include "kit/EventManager.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using test::MakeFraction;
using test::MakeStationData;
using test::StationDesign;

// Supplies the zones, fractions and started manager that the tests share. Zones, stations and
// managers are created through the test's app, and the helpers hand back plain references to them,
// so none of these may be kept beyond the test.
class GameplayManagerTest : public test::AppTest {
protected:
    /// A zone with its own station (and station data GUID ending in `id`).
    Zone& MakeZone(const std::string& name, std::shared_ptr<const FractionConfig> fraction, int id,
                   int maxLevel = 10, int stationIndex = 1)
    {
        StationDesign design;
        // Adding 10 keeps the suffix at two digits for ids 0 to 89, so the GUID keeps one length:
        // id 1 ends in 11, id 3 in 13. Two zones of one test need different ids, because the saved
        // state is looked up by this GUID.
        design.Guid = "5a0000000000000000000000000000" + std::to_string(10 + id);
        design.Fraction = std::move(fraction);
        design.MaxLevel = maxLevel;
        design.StationIndex = stationIndex;
        auto& station = test::MakeStation(App(), MakeStationData(design), 1, name + "Station");
        auto& zone = App().CreateGameObject(name).AddComponent<Zone>();
        zone.SetZoneName(name);
        // The zone has to know its station before Id can be asked for it, since Id goes through
        // StationPlace without a null check.
        zone.SetStationPlace(&station);
        return zone;
    }

    // The key under which the tests save a station as bought, its level and also its zone as
    // unlocked; all three use the GUID of the station's data.
    static std::string Id(const Zone& zone) { return zone.StationPlace()->StationData()->GUID().ID(); }

    // Makes a manager and steps the one frame in which it starts. Zones given here go through the
    // start; a test that wants to set zone flags by hand leaves the list empty and calls SetZones
    // afterwards.
    GameplayManager& StartedManager(std::vector<engine::Ref<Zone>> zones = {})
    {
        auto& manager = test::MakeGameplayManager(App());
        manager.SetZones(std::move(zones));
        Frames(1);
        return manager;
    }

    // The fixture holds the shared pointers for the whole test, so the raw pointers from get()
    // that are passed to the manager's queries stay valid. Results are compared by pointer, not by
    // name.
    std::shared_ptr<FractionConfig> recycling = MakeFraction("Recycling", "f1000000000000000000000000000001");
    std::shared_ptr<FractionConfig> police = MakeFraction("Police", "f2000000000000000000000000000002");
    std::shared_ptr<FractionConfig> fire = MakeFraction("Fire", "f3000000000000000000000000000003");
};

// The multiplier starts at 1, so adding 0.5 turns 5 into 7.5. AddMoney returns that product, while
// the wallet and the save hold the whole number 8.
TEST_F(GameplayManagerTest, AddMoneyAppliesTheMultiplierAndSaves)
{
    auto& manager = StartedManager();
    // A new manager does not start with an empty wallet: without a saved amount it holds 3, as the
    // upgrade price test below shows. Zero makes the sums here exact.
    manager.SetCashAmount(0);
    manager.AddRevenueMultiplier(0.5f);

    EXPECT_DOUBLE_EQ(manager.AddMoney(5), 7.5) << "the product, before it is made whole";
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 8) << "7.5 goes to the even neighbour";
    EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), 8);

    manager.AddRawMoney(5);
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 13) << "raw money skips the multiplier";
    // 13 − 20 would be −7; the wallet stops at 0, and the clamped amount is what gets saved.
    manager.SubtractMoney(20);
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 0);
    EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), 0);
}

// Additions and removals act on a base of 1, and the result is held at 1 or more. In the third row
// 1 + 0.5 − 3 gives −1.5, which becomes 1.
TEST_F(GameplayManagerTest, RevenueMultiplierNeverFallsBelowOne)
{
    struct Row {
        float add;
        float remove;
        float result;
    };
    auto& manager = StartedManager();
    for (const Row row : {Row{0.5f, 0.25f, 1.25f}, Row{0.5f, 0.5f, 1.0f}, Row{0.5f, 3.0f, 1.0f}, Row{0, 1, 1}}) {
        // The rows share one manager, so each must begin from 1. Taking off far more than was ever
        // added gets there by way of the same lower bound that the test checks.
        manager.RemoveRevenueMultiplier(1e6f); // back to 1
        manager.AddRevenueMultiplier(row.add);
        manager.RemoveRevenueMultiplier(row.remove);
        EXPECT_FLOAT_EQ(manager.RevenueMultiplier(), row.result) << "+" << row.add << " −" << row.remove;
    }
}

// Both wallets keep whole amounts and write the save within the same call; no frame is stepped
// between a change and the read of the save.
TEST_F(GameplayManagerTest, GemsAndStarsAreSavedAtOnce)
{
    auto& manager = StartedManager();
    manager.AddGems(3);
    EXPECT_DOUBLE_EQ(manager.Gems().Amount(), 3);
    EXPECT_EQ(SaveManager::GetGems(), 3);
    manager.AddGems(-10);
    EXPECT_DOUBLE_EQ(manager.Gems().Amount(), 0) << "clamped at 0";
    // Starts from the clamped 0 and not from −7, so the balance is now 4.
    manager.AddGems(4);
    manager.SubtractGems(1.5); // made whole: 2
    EXPECT_EQ(SaveManager::GetGems(), 2);

    // 2.5 is a tie and goes to the even neighbour 2, as 7.5 went to 8 for cash.
    manager.AddStars(2.5);
    EXPECT_DOUBLE_EQ(manager.Stars().Amount(), 2);
    EXPECT_DOUBLE_EQ(SaveManager::GetStars(), 2);
    manager.SubstractStars(1);
    EXPECT_DOUBLE_EQ(SaveManager::GetStars(), 1);
}

// The three amounts are saved before the manager exists, since its start is what loads them. The
// start also sets the target frame rate to 120.
TEST_F(GameplayManagerTest, StartRestoresTheWalletsAndTheFrameRate)
{
    SaveManager::UpdateCurrency(40);
    SaveManager::UpdateGems(7);
    SaveManager::UpdateStars(3);
    auto& manager = StartedManager();
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 40);
    EXPECT_DOUBLE_EQ(manager.Gems().Amount(), 7);
    EXPECT_DOUBLE_EQ(manager.Stars().Amount(), 3);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 120);
}

// Pins the order within the start: wallets, zones and stations are all ready by the time WhenStart
// is raised, so a listener may read any of them.
TEST_F(GameplayManagerTest, StartInitialisesZonesAndStationsThenRaisesWhenStartLast)
{
    SaveManager::UpdateCurrency(500);
    auto& first = MakeZone("First", recycling, 1);
    auto& second = MakeZone("Second", police, 2);
    first.SetIsUnlockedByStart(true);
    // The second zone stays locked itself, but its station becomes accessible because the first
    // zone, its prerequisite, is unlocked by the start.
    second.SetPrerequisiteZone(&first);
    SaveManager::SetStationBought(Id(first));

    // StartedManager cannot be used here: it steps the frame before returning, and a listener
    // added after that would miss the event.
    auto& manager = test::MakeGameplayManager(App());
    manager.SetZones({&first, &second});
    bool started = false;
    // The checks sit inside the listener because they must hold at the moment of the event. The
    // lambda refers to locals of the test, which are still alive when the frame below raises it.
    manager.WhenStart().Add([&] {
        started = true;
        EXPECT_TRUE(first.IsUnlocked());
        EXPECT_FALSE(second.IsUnlocked());
        EXPECT_TRUE(second.StationPlace()->IsAccessible()) << "its prerequisite is unlocked";
        EXPECT_TRUE(first.StationPlace()->IsBought());
        EXPECT_NE(first.StationPlace()->StationSlotItem()[0]->Car(), nullptr);
        EXPECT_NE(second.StationPlace()->StationSlotItem()[0]->Car(), nullptr);
        EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 500) << "the wallets come first";
    });
    Frames(1);
    // Without this check the test would pass even if the event were never raised, since none of
    // the expectations in the listener would have run.
    EXPECT_TRUE(started);
}

// A launch counts as the first while its flag is unset in the save. The start clears that state
// but must leave the tutorial marked as unfinished.
TEST_F(GameplayManagerTest, FirstLaunchPassesTheFirstTimeFlagOnly)
{
    ASSERT_TRUE(SaveManager::IsFirstTime());
    StartedManager();
    EXPECT_FALSE(SaveManager::IsFirstTime());
    EXPECT_FALSE(SaveManager::IsTutorialPassed());
}

// Once the first-time flag is passed, the next start marks the tutorial as passed, even though
// nothing here ever finished it. A player who quit midway does not get it again.
TEST_F(GameplayManagerTest, SecondLaunchSetsTheTutorialPassed)
{
    SaveManager::SetFirstTimePassed(); // a first launch quit during the tutorial
    ASSERT_FALSE(SaveManager::IsTutorialPassed());
    StartedManager();
    EXPECT_TRUE(SaveManager::IsTutorialPassed());
}

TEST_F(GameplayManagerTest, AvailableUpgradesStopAtTheFirstLockedZone)
{
    // The manager starts without zones, so its start does not touch the three made below, and the
    // lock flags set by hand stand.
    auto& manager = StartedManager();
    auto& first = MakeZone("First", recycling, 1);
    auto& second = MakeZone("Second", police, 2);
    auto& third = MakeZone("Third", fire, 3);
    first.SetIsUnlocked(true);
    second.SetIsUnlocked(false);
    // Unlocked on purpose although the zone before it is locked: its offer must still be left out,
    // which tells stopping at the first locked zone from merely skipping it.
    third.SetIsUnlocked(true);
    manager.SetZones({&first, &second, &third});

    // One catalogue serves all three zones; each offer names the zone that sells it.
    auto catalogue = std::make_shared<UpgradesItemDataContainer>();
    auto revenue = [](const char* guid) {
        return std::make_shared<RevenueIncreaseItemData>(kit::GUID(guid), UpgradeItemData::Texts{}, 0.1f);
    };
    // The returned references point into the catalogue, and offers are compared by address below.
    // The test relies on these addresses staying valid while further items are added.
    UpgradeItem* a = &catalogue->AddUpgradeItem(UpgradeItem(revenue("a1000000000000000000000000000001"), "First", 10));
    UpgradeItem* b = &catalogue->AddUpgradeItem(UpgradeItem(revenue("a1000000000000000000000000000002"), "First", 20));
    UpgradeItem* c = &catalogue->AddUpgradeItem(UpgradeItem(revenue("a1000000000000000000000000000003"), "Second", 30));
    UpgradeItem* d = &catalogue->AddUpgradeItem(UpgradeItem(revenue("a1000000000000000000000000000004"), "Third", 40));
    for (Zone* zone : {&first, &second, &third})
        zone->SetUpgradesItemDataContainer(catalogue);

    manager.SetAvailableUpgrades();
    EXPECT_EQ(manager.CurrentAvailableUpgrades(), (std::vector<UpgradeItem*>{a, b}));

    // Removing an offer changes the current list and does not mark the item as bought, so it can
    // return when the list is built again.
    manager.TryRemoveUpgrade(a);
    manager.TryRemoveUpgrade(c); // not offered: nothing happens
    EXPECT_EQ(manager.CurrentAvailableUpgrades(), std::vector<UpgradeItem*>{b});

    second.SetIsUnlocked(true);
    // Saving b as bought is what keeps it out of the rebuilt list. With the second zone unlocked
    // the walk now reaches all three zones, giving a, c and d in zone order.
    SaveManager::SaveUpgradeItem(*b->UpgradeItemData());
    manager.SetAvailableUpgrades();
    EXPECT_EQ(manager.CurrentAvailableUpgrades(), (std::vector<UpgradeItem*>{a, c, d})) << "bought offers are not sold";
}

// The payment is the price minus the cash, and it goes through the revenue multiplier, so the
// player may end up with more than the price.
TEST_F(GameplayManagerTest, AdjustUpgradePricePaysTheShortfallThroughTheMultiplier)
{
    auto& manager = StartedManager();
    auto& zone = MakeZone("First", recycling, 1);
    zone.SetIsUnlocked(true);
    manager.SetZones({&zone});
    auto catalogue = std::make_shared<UpgradesItemDataContainer>();
    catalogue->AddUpgradeItem(UpgradeItem(std::make_shared<RevenueIncreaseItemData>(
                                              kit::GUID("a1000000000000000000000000000001"), UpgradeItemData::Texts{}, 0.1f),
                                          "First", 150));
    zone.SetUpgradesItemDataContainer(catalogue);

    // The upgrade costs 150 and the wallet holds its starting 3, yet nothing is paid, because the
    // price is taken from the list of current offers and that list is still empty.
    manager.AdjustUpgradePrice();
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 3) << "nothing is offered before SetAvailableUpgrades";

    manager.SetAvailableUpgrades();
    manager.SetCashAmount(50);
    manager.AddRevenueMultiplier(1); // 2
    // 150 − 50 leaves 100 to pay; doubled by the multiplier it is 200, and 50 + 200 makes 250.
    manager.AdjustUpgradePrice();
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 250) << "a shortfall of 100 pays 200";

    manager.AdjustUpgradePrice();
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 250) << "affordable: nothing";
}

// The station is found by its place as second in the zone list. It costs 100 and 40 is in the
// wallet, so 60 is paid; the multiplier is still 1 and the wallet lands exactly on the price.
TEST_F(GameplayManagerTest, AdjustPoliceStationPricePaysTheShortfallOfTheSecondZone)
{
    auto& first = MakeZone("First", recycling, 1);
    auto& second = MakeZone("Second", police, 2); // buy price 100
    auto& manager = StartedManager({&first, &second});
    manager.SetCashAmount(40);
    manager.AdjustPoliceStationPrice();
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), 100);
    EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), 100);
}

// Two of the three stations share a fraction, so the test can tell queries that list every match
// from those that answer with the first one.
TEST_F(GameplayManagerTest, QueriesByFraction)
{
    auto& a = MakeZone("A", recycling, 1, 10, 1);
    auto& b = MakeZone("B", police, 2, 5);
    auto& c = MakeZone("C", recycling, 3, 8, 2);
    // Purchases, levels and the unlock of zone C are saved before the start, which brings them
    // into the stations. Zone A is unlocked by its own flag instead, and zone B stays locked and
    // unbought.
    SaveManager::SetStationBought(Id(a));
    SaveManager::SetStationLevel(Id(a), 4);
    SaveManager::SetStationBought(Id(c));
    SaveManager::SetStationLevel(Id(c), 2);
    SaveManager::SetZoneUnlocked(Id(c));
    a.SetIsUnlockedByStart(true);
    auto& manager = StartedManager({&a, &b, &c});

    // Recycling is listed twice, once for A and once for C; duplicates are not merged.
    EXPECT_EQ(manager.GetAvailableFractions(),
              (std::vector<const FractionConfig*>{recycling.get(), recycling.get()}));
    EXPECT_EQ(manager.GetUnlockedZones(), (std::vector<Zone*>{&a, &c}));
    // 4 for A plus 2 for C. B stands at level 1 but is not bought; counting it would give 7.
    EXPECT_EQ(manager.GetCurrentUpgradesCount(), 6) << "bought stations only";
    // The sum of the maximum levels, 10 + 5 + 8, which includes the station that is not bought.
    EXPECT_EQ(manager.GetTotalUpgradesCount(), 23);

    struct Row {
        const FractionConfig* fraction;
        bool bought;
        int level;
        bool upgradedTo4;
    };
    const std::vector<Row> rows{
        {recycling.get(), true, 4, true}, // the first matching station answers
        {police.get(), false, 0, false}, // at level 1, but no level of it is reached before it is bought
        {fire.get(), false, 0, false},
        {nullptr, false, 0, false},
    };
    // For recycling, A comes first in the zone list, so the level is its 4 and not the 2 of C. A
    // fraction without a station and a null fraction both answer false and 0.
    for (const Row& row : rows) {
        EXPECT_EQ(manager.IsStationPlaceBought(row.fraction), row.bought);
        EXPECT_EQ(manager.GetStationPlaceCurrentUpgradeLevel(row.fraction), row.level);
        EXPECT_EQ(manager.IsStationPlaceUpgraded(row.fraction, 4), row.upgradedTo4);
    }
    EXPECT_FALSE(manager.IsStationPlaceUpgraded(recycling.get(), 5));
    EXPECT_FALSE(manager.IsStationPlaceUpgraded(police.get(), 1));
}

// Both bases start from the one-minute revenue of the unlocked station, 11 / 10 = 1.1, giving 11
// for the first and 132 for the second. The locked station adds nothing.
TEST_F(GameplayManagerTest, MiniGameRewardBasesFollowTheUnlockedStations)
{
    auto& unlocked = MakeZone("Unlocked", recycling, 1); // level 1 pays 11
    auto& locked = MakeZone("Locked", police, 2);
    unlocked.SetIsUnlockedByStart(true);
    auto& manager = StartedManager({&unlocked, &locked});
    EXPECT_DOUBLE_EQ(manager.GetCashForTrashRevenue(), 11.0 / 10 * 10);
    EXPECT_DOUBLE_EQ(manager.GetHORevenue(), 11.0 / 10 * 120);
}

TEST_F(GameplayManagerTest, SpeedUpgradesReachOnlyTheStationOfTheirFractionAndIndex)
{
    auto& one = MakeZone("One", recycling, 1, 10, 1);
    auto& two = MakeZone("Two", recycling, 2, 10, 2);
    auto& other = MakeZone("Other", police, 3, 10, 1);
    auto& manager = StartedManager({&one, &two, &other});

    // Zone One has the right fraction but index 1, and zone Other differs in both, so only Two
    // goes from 1 to 1.25.
    manager.AddUpgradeSpeedMultiplier(recycling.get(), 0.25f, 2);
    // Takes no fraction or index and so reaches all three stations, raising their factor from 1 to
    // 2.
    manager.AddUpgradeLoadingTimeReductionFactor(1);

    auto slot = [](Zone& zone) { return zone.StationPlace()->StationSlotItem()[0].Get(); };
    EXPECT_FLOAT_EQ(slot(one)->SpeedMultiplier(), 1);
    EXPECT_FLOAT_EQ(slot(two)->SpeedMultiplier(), 1.25f);
    EXPECT_FLOAT_EQ(slot(other)->SpeedMultiplier(), 1);
    for (Zone* zone : {&one, &two, &other})
        EXPECT_FLOAT_EQ(slot(*zone)->LoadingTimeReductionFactor(), 2) << zone->ZoneName();
}

// The manager does not open anything itself here; it raises a StationPressed event with ShowHand
// set. No frame is stepped, so the listener is called within GoToStationPlace.
TEST_F(GameplayManagerTest, GoToStationPlaceAsksTheMatchingStationForTheHand)
{
    auto& one = MakeZone("One", recycling, 1, 10, 1);
    auto& two = MakeZone("Two", recycling, 2, 10, 2);
    auto& manager = StartedManager({&one, &two});
    std::vector<StationPlace*> pressed;
    kit::EventDelegate<kit::GameEvents::StationPressed> onPressed([&](const kit::GameEvents::StationPressed& e) {
        EXPECT_TRUE(e.ShowHand);
        pressed.push_back(e.StationPlace.Get());
    });
    kit::EventManager::Instance()->AddListener<kit::GameEvents::StationPressed>(onPressed);
    manager.GoToStationPlace(recycling.get(), 2);
    // No station has this fraction, so no event may follow; the list compared at the end holds
    // just the station of Two.
    manager.GoToStationPlace(police.get(), 1);
    // The delegate refers to a local vector, so it must be taken off the shared event manager
    // before the test returns. Removal uses the same delegate object that was added.
    kit::EventManager::Instance()->RemoveListener<kit::GameEvents::StationPressed>(onPressed);
    EXPECT_EQ(pressed, std::vector<StationPlace*>{two.StationPlace()});
}

TEST_F(GameplayManagerTest, PopUpsCountAsClosedUnlessTheStationPanelIsOpen)
{
    auto& manager = StartedManager();
    EXPECT_TRUE(manager.AreAllPopUpClosed()) << "no panel at all";
    // A newly made panel counts as closed until Show is called.
    auto& panel = App().CreateGameObject("Panel").AddComponent<StationPanelUI>();
    manager.SetStationPanel(&panel);
    EXPECT_TRUE(manager.AreAllPopUpClosed());
    panel.Show();
    EXPECT_FALSE(manager.AreAllPopUpClosed());
    panel.Hide();
    EXPECT_TRUE(manager.AreAllPopUpClosed());
}

// Locked zones count too. The places come in the order of the zone list and, within a zone, in the
// order given to SetHiddenObjectLocation.
TEST_F(GameplayManagerTest, HiddenObjectPlacesOfEveryZoneInZoneOrder)
{
    auto& a = MakeZone("A", recycling, 1);
    auto& b = MakeZone("B", police, 2);
    auto place = [&](engine::Vec3 p) {
        auto& object = App().CreateGameObject("Place");
        object.GetTransform().SetPosition(p);
        return engine::Ref<engine::Transform>(&object.GetTransform());
    };
    a.SetHiddenObjectLocation({place({1, 0, 0}), place({2, 0, 0})});
    b.SetHiddenObjectLocation({place({3, 0, 0})});
    auto& manager = StartedManager({&a, &b}); // b stays locked
    EXPECT_EQ(manager.GetAllAvailableHiddenObjectPlaces(),
              (std::vector<engine::Vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
}

// Rewards are routed by placement name, and the manager is not passed in, so the test looks for
// the effect in its wallets and in the save.
TEST_F(GameplayManagerTest, RewardedPlacementsReachTheManager)
{
    auto& manager = StartedManager();
    LoadScene::RouteReward("rv_addKeys_reward", LoadScene::RewardRoutes());
    EXPECT_DOUBLE_EQ(manager.Stars().Amount(), 5);
    EXPECT_DOUBLE_EQ(SaveManager::GetStars(), 5);

    // Read beforehand because the claim must leave the amount as it was: the route is taken, as
    // the log entry shows, but there is no offer to double.
    const double cash = manager.CurrencyAmount();
    LoadScene::RouteReward("claim_double_reward", LoadScene::RewardRoutes());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ADS REWARD: Double Reward"), 1);
    EXPECT_DOUBLE_EQ(manager.CurrencyAmount(), cash) << "no welcome-back offer to double";
}

} // namespace
} // namespace civic::game
