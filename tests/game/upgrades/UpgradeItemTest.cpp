/*
 * Buys upgrades in a small three-zone city and checks their effect on cars, slots, locations and
 * income, then checks that purchases survive a restart. A test adds offers to a zone's catalogue,
 * starts the city and buys through the offer, which charges its price and applies its data. Bought
 * flags are saved, and Start applies the flagged offers of known zones again. Offers must
 * therefore be in the catalogue before Start, and a restart test must reopen the same data folder.
 */
#include "game/upgrades/UpgradeItem.hpp"

#include "game/city/City.hpp"
#include "game/upgrades/UpgradeTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using test::UpgradeTestWorld;

// Two different identifiers, so that upgrades in one test count as separate assets. Tests that
// want a clash reuse one of them on purpose.
constexpr const char* GuidA = "a1000000000000000000000000000001";
constexpr const char* GuidB = "a1000000000000000000000000000002";

// One case of the table below. The functions receive the city because some upgrades need its
// fractions, which exist only once the city is built.
struct EffectRow {
    const char* What;
    /// Offers of the first zone, bought one after the other.
    std::function<std::vector<std::shared_ptr<const UpgradeItemData>>(UpgradeTestWorld&)> Upgrades;
    std::function<void(UpgradeTestWorld&)> Check;
};

// GoogleTest finds this by argument-dependent lookup and prints the description on failure instead
// of the raw bytes of the row.
void PrintTo(const EffectRow& row, std::ostream* out) { *out << row.What; }

class UpgradeEffects : public test::AppTest, public ::testing::WithParamInterface<EffectRow> {};

TEST_P(UpgradeEffects, AddUpFromOneWhenBought)
{
    const EffectRow& row = GetParam();
    UpgradeTestWorld city(App());
    std::vector<UpgradeItem*> offers;
    // The offers go in before Start. The returned vector lives until the loop ends, so its
    // elements can be moved out.
    for (auto& data : row.Upgrades(city))
        offers.push_back(city.Offer(0, std::move(data), 10));
    city.Start();
    city.Gameplay().SetCashAmount(100);
    for (UpgradeItem* offer : offers)
        offer->PurchaseAndApply(city.Gameplay().City());
    // Each offer costs 10, so two of them leave 80 of the 100. This has to come before the row's
    // own check, since the revenue row sets the cash anew.
    EXPECT_DOUBLE_EQ(city.Gameplay().CurrencyAmount(), 100 - 10.0 * static_cast<double>(offers.size()));
    row.Check(city);
}

const EffectRow EffectRows[] = {
    {"two speed upgrades of 0.25 give base x 1.5, on the matching station only",
     [](UpgradeTestWorld& c) -> std::vector<std::shared_ptr<const UpgradeItemData>> {
         auto speed = [&](const char* guid) {
             return std::make_shared<CarsSpeedMultiplierItemData>(kit::GUID(guid), test::UpgradeTexts("Speed"), c.trash,
                                                                  0.25f, 1);
         };
         return {speed(GuidA), speed(GuidB)};
     },
     [](UpgradeTestWorld& c) {
         // Fractions add up before they multiply: 1 + 0.25 + 0.25 = 1.5. Compounding them would
         // give 1.25 × 1.25 = 1.5625.
         EXPECT_FLOAT_EQ(c.Slot(0).SpeedMultiplier(), 1.5f);
         // Stops this row's check when the slot has no car, which the next line dereferences.
         ASSERT_TRUE(c.Slot(0).Car());
         EXPECT_FLOAT_EQ(c.Slot(0).Car()->Speed(), 4 * 1.5f);
         EXPECT_FLOAT_EQ(c.Slot(2).SpeedMultiplier(), 1.5f) << "same fraction and index, locked or not";
         EXPECT_FLOAT_EQ(c.Slot(1).SpeedMultiplier(), 1) << "another fraction";
     }},
    {"a loading upgrade of 1.0 halves every car's loading time",
     [](UpgradeTestWorld&) -> std::vector<std::shared_ptr<const UpgradeItemData>> {
         return {std::make_shared<ProblemSolvingTimeItemData>(kit::GUID(GuidA), test::UpgradeTexts("Loading"), 1.0f)};
     },
     [](UpgradeTestWorld& c) {
         ASSERT_TRUE(c.Slot(0).Car());
         // The value 1.0 is added to the starting factor 1, and loading time is divided by the
         // resulting 2.
         EXPECT_FLOAT_EQ(c.Slot(0).Car()->LoadingTime(), c.Slot(0).BaseLoadingTime() / 2);
         for (int zone = 0; zone < 3; ++zone)
             EXPECT_FLOAT_EQ(c.Slot(zone).LoadingTimeReductionFactor(), 2) << "zone " << zone;
     }},
    {"a revenue upgrade of 0.5 turns a payment of 100 into 150",
     [](UpgradeTestWorld&) -> std::vector<std::shared_ptr<const UpgradeItemData>> { return {test::RevenueUpgrade(GuidA, 0.5f)}; },
     [](UpgradeTestWorld& c) {
         // Clears what the purchase left, so the balance shows the payment alone: 100 × (1 + 0.5)
         // = 150.
         c.Gameplay().SetCashAmount(0);
         EXPECT_DOUBLE_EQ(c.Gameplay().AddMoney(100), 150);
         EXPECT_DOUBLE_EQ(c.Gameplay().CurrencyAmount(), 150);
     }},
    {"a detect upgrade reaches every location of every zone, locked ones included",
     [](UpgradeTestWorld&) -> std::vector<std::shared_ptr<const UpgradeItemData>> {
         return {std::make_shared<DetectProblemFasterItemData>(kit::GUID(GuidA), test::UpgradeTexts("Detect"), 1.0f)};
     },
     [](UpgradeTestWorld& c) {
         for (int zone = 0; zone < 3; ++zone)
             EXPECT_FLOAT_EQ(c.LocationOf(zone).DetectReductionFactor(), 2) << "zone " << zone;
     }},
};

// Test names may hold only letters, digits and underscores, so the row's index is used and not its
// sentence.
INSTANTIATE_TEST_SUITE_P(Kinds, UpgradeEffects, ::testing::ValuesIn(EffectRows),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

class UpgradeItemTest : public test::AppTest {};

TEST_F(UpgradeItemTest, DetectUpgradeMakesProblemsAppearSooner)
{
    UpgradeTestWorld city(App());
    // A price of 0 keeps cash out of this test.
    UpgradeItem* offer = city.Offer(
        0, std::make_shared<DetectProblemFasterItemData>(kit::GUID(GuidA), test::UpgradeTexts("Detect"), 1.0f), 0);
    city.Start();
    auto& locations = *city.world->Locations();
    // The station's coefficient is 1: intervals are drawn between 4 and 6 s.
    auto longestInterval = [&] {
        // Takes the longest of 50 draws. The result is random, but its bounds are not: 4 to 6 s
        // before the purchase and 2 to 3 s after it, so 3 separates the two cases whatever is
        // drawn. Each call also leaves a newly drawn timer behind.
        float longest = 0;
        for (int i = 0; i < 50; ++i) {
            locations.SetupTimer();
            longest = std::max(longest, locations.ProblemTimer());
        }
        return longest;
    };
    EXPECT_GT(longestInterval(), 3.0f);
    offer->PurchaseAndApply(city.Gameplay().City());
    EXPECT_LE(longestInterval(), 3.0f) << "every new interval is divided by the shared factor 2";
    EXPECT_FLOAT_EQ(locations.DetectReductionFactor(), 2);

    // And in play: with the interval drawn anew, a problem shows within 3 s.
    locations.SetupTimer();
    // Just over the longest possible interval of 3 s. The problem may come up in the first or the
    // third zone, as the second is locked.
    App().StepSeconds(3.05);
    EXPECT_TRUE(city.LocationOf(0).IsProblemActive() || city.LocationOf(2).IsProblemActive());
}

TEST_F(UpgradeItemTest, AnOfferOfAnUnknownZoneIsNeverOfferedNorApplied)
{
    UpgradeTestWorld city(App());
    auto data = test::RevenueUpgrade(GuidA, 0.5f);
    // Added straight to the catalogue, because Offer would fill in the zone's proper name. The
    // lower-case spelling must not match.
    city.Catalogue(0).AddUpgradeItem(UpgradeItem(data, "first", 10)); // the zone is "First"
    // Marks the first offer as bought before the start, so it would be applied, giving 1.5, if its
    // zone were recognised. The second offer is not bought and tests the list of available
    // upgrades instead.
    SaveManager::SaveUpgradeItem(*data);
    city.Catalogue(0).AddUpgradeItem(UpgradeItem(test::RevenueUpgrade(GuidB, 0.5f), "Nowhere", 10));
    city.Start();
    EXPECT_TRUE(city.Gameplay().CurrentAvailableUpgrades().empty());
    EXPECT_FLOAT_EQ(city.Gameplay().RevenueMultiplier(), 1) << "bought, but sold by no zone";
}

TEST_F(UpgradeItemTest, OffersOfOneAssetShareItsFlagAndTheDuplicateCheckReportsThem)
{
    // One data object for both offers, declared outside the block so that it outlasts the first
    // city and can be offered again after the restart.
    auto data = test::RevenueUpgrade(GuidA, 0.5f, "Bigger fines");
    {
        UpgradeTestWorld city(App());
        UpgradeItem* clicked = city.Offer(0, data, 10);
        UpgradeItem* other = city.Offer(0, data, 20);
        city.Start();
        ASSERT_EQ(city.Gameplay().CurrentAvailableUpgrades(), (std::vector<UpgradeItem*>{clicked, other}));

        clicked->PurchaseAndApply(city.Gameplay().City());
        // Removal goes by the offer and not by its data, so the other offer stays listed although
        // it shares the asset.
        city.Gameplay().TryRemoveUpgrade(clicked);
        EXPECT_EQ(city.Gameplay().CurrentAvailableUpgrades(), std::vector<UpgradeItem*>{other})
            << "only the clicked offer leaves the list";
        // The bought flag belongs to the asset, so a single purchase makes both offers read as
        // bought.
        EXPECT_EQ(city.Catalogue(0).GetUnlockedUpgradeItemsData("First").size(), 2u) << "both read bought";

        EXPECT_EQ(city.Catalogue(0).CheckForDuplicateGuidsAndDebug(), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 std::string("Duplicate GUID found: ") + GuidA + ". Items: Bigger fines, Bigger fines"));
        Frames(1);
    }
    // The folder is noted before closing, and the second application opens it again to find the
    // saved flag. The first city is already gone by then, since its block has ended.
    const auto folder = app.DataFolder();
    app.Close();
    test::TestApp again({}, folder);
    UpgradeTestWorld city(again.App());
    city.Offer(0, data, 10);
    city.Offer(0, data, 20);
    city.Start();
    // Start goes through the offers one by one, so the shared flag counts twice: 1 + 0.5 + 0.5 =
    // 2, although one offer was paid for.
    EXPECT_FLOAT_EQ(city.Gameplay().RevenueMultiplier(), 2) << "both offers are applied at the next start";
    EXPECT_TRUE(city.Gameplay().CurrentAvailableUpgrades().empty());
}

TEST_F(UpgradeItemTest, BoughtUpgradesAreReplayedOnceAtStart)
{
    auto revenue = test::RevenueUpgrade(GuidB, 0.5f);
    // Runs one session, buying or only starting, and expects the same multipliers from both. The
    // speed upgrade is rebuilt each time because it refers to that city's own fraction. The city
    // ends with the call, before its application closes.
    auto run = [&](engine::Application& application, bool buy) {
        UpgradeTestWorld city(application);
        auto speed = std::make_shared<CarsSpeedMultiplierItemData>(kit::GUID(GuidA), test::UpgradeTexts("Speed"),
                                                                   city.trash, 0.25f, 1);
        UpgradeItem* a = city.Offer(0, speed, 10);
        UpgradeItem* b = city.Offer(0, revenue, 10);
        city.Start();
        if (buy) {
            a->PurchaseAndApply(city.Gameplay().City());
            b->PurchaseAndApply(city.Gameplay().City());
        }
        // A replay that ran twice would show here as 1.5, and as 2 for the revenue below.
        EXPECT_FLOAT_EQ(city.Slot(0).SpeedMultiplier(), 1.25f) << (buy ? "bought" : "replayed");
        EXPECT_FLOAT_EQ(city.Gameplay().RevenueMultiplier(), 1.5f) << (buy ? "bought" : "replayed");
        application.StepFrames(1);
    };
    run(App(), true);
    const auto folder = app.DataFolder();
    app.Close();
    test::TestApp again({}, folder);
    run(again.App(), false); // rebuilt from the flags alone, once
}

TEST_F(UpgradeItemTest, CatalogueOrdersByPriceStablyAndSwapsTheReplaceOperands)
{
    UpgradesItemDataContainer catalogue;
    auto a = test::RevenueUpgrade(GuidA, 0.1f, "A");
    auto b = test::RevenueUpgrade(GuidB, 0.1f, "B");
    // The pointers stay valid through the sorting because the catalogue holds its offers by
    // pointer and reorders only those. Both offers at 10 must keep the order in which they were
    // added.
    UpgradeItem* expensive = &catalogue.AddUpgradeItem(UpgradeItem(a, "Z", 50));
    UpgradeItem* cheapFirst = &catalogue.AddUpgradeItem(UpgradeItem(b, "Z", 10));
    UpgradeItem* cheapSecond = &catalogue.AddUpgradeItem(UpgradeItem(a, "Z", 10));
    catalogue.OrderUpgradeItemsData();
    ASSERT_EQ(catalogue.UpgradeItems().size(), 3u);
    EXPECT_EQ(catalogue.UpgradeItems()[0].get(), cheapFirst);
    EXPECT_EQ(catalogue.UpgradeItems()[1].get(), cheapSecond);
    EXPECT_EQ(catalogue.UpgradeItems()[2].get(), expensive);

    catalogue.SetReplaceOperands(a, b);
    // The operands are exchanged in both directions: offers of a get b and offers of b get a.
    // Replacing one after the other would leave both kinds with the same data, and the second call
    // could not restore them.
    catalogue.ReplaceUpgradeItemData();
    EXPECT_EQ(expensive->UpgradeItemData(), b.get());
    EXPECT_EQ(cheapFirst->UpgradeItemData(), a.get());
    catalogue.ReplaceUpgradeItemData();
    EXPECT_EQ(expensive->UpgradeItemData(), a.get()) << "a second swap restores the catalogue";
    EXPECT_EQ(expensive->PriceTransformed(), "50");
}

} // namespace
} // namespace civic::game
