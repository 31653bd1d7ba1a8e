#include "game/content/StationUpgradeCheck.hpp"

#include "game/stations/StationData.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace civic::game {
namespace {

/// A station of `maxLevel` levels whose stars (one reward each of `stars`, in order) come every
/// maxLevel ÷ stars levels.
std::shared_ptr<const StationData> Station(double baseRevenue, float coefficient, int maxLevel, const std::vector<StarRewardType>& stars)
{
    StationData::Fields fields;
    fields.MaxLevel = maxLevel;
    for (StarRewardType type : stars)
        fields.StarsData.emplace_back(std::vector{std::make_shared<StarData>(kit::GUID(), type, "", 1)});
    fields.StationBalanceData =
        StationBalanceData({.BaseRevenue = baseRevenue, .CoefficientRevenue = coefficient, .BaseUpgradePrice = 1,
                            .CoefficientUpgradePrice = 1.1f});
    return std::make_shared<const StationData>(kit::GUID("5a000000000000000000000000000001"), std::move(fields));
}

TEST(StationUpgradeCheck, AnUpgradeMustChangeTheShownRevenueOrEarnAStar)
{
    struct Case {
        const char* What;
        std::shared_ptr<const StationData> Station;
        std::vector<int> Silent;
    };
    const std::vector<Case> cases = {
        {"every level pays a whole unit more", Station(6, 1.12f, 10, {}), {}},
        // 3.36, 3.76, 4.21, 4.72, 5.29, 5.92: the floor stands still every other level.
        {"a small revenue growing 12 %", Station(3, 1.12f, 6, {}), {1, 3, 5}},
        // Stars at 2, 4 and 6 fill the gaps.
        {"stars where the revenue stands still", Station(3, 1.12f, 6, {StarRewardType::Gem, StarRewardType::Gem,
                                                                         StarRewardType::Gem}),
         {}},
        // 1.00m, 1.0001m, …: the abbreviation reads "1m" every time.
        {"growth the abbreviation swallows", Station(1e6, 1.0001f, 4, {}), {1, 2, 3}},
        // The stars at 2 and 4 show; between them the doubled "2m" stands still.
        {"stars show, the steps between do not",
         Station(1e6, 1.0001f, 4, {StarRewardType::x2Revenue, StarRewardType::Gem}), {2}},
        {"a station of one level has no upgrade", Station(1, 1, 1, {}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationUpgradeCheck::SilentUpgrades(*c.Station), c.Silent) << c.What;
}

TEST(StationUpgradeCheck, TheErrorNamesEveryLevel)
{
    EXPECT_EQ(StationUpgradeCheck::Describe({}), "");
    EXPECT_EQ(StationUpgradeCheck::Describe({2}),
              "the upgrade from level 2 to 3 changes nothing the station panel shows (the revenue per job reads the same "
              "and no star is earned); raise baseRevenue or coefficientRevenue");
    EXPECT_EQ(StationUpgradeCheck::Describe({1, 3, 5}).substr(0, 60),
              "the upgrades from level 1 to 2, 3 to 4 and 5 to 6 change not");
}

} // namespace
} // namespace civic::game
