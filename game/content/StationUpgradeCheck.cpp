/*
 * Finds upgrades that leave the displayed revenue and the star count unchanged, and words them as
 * one content error. SilentUpgrades yields the levels that Describe takes.
 */
#include "game/content/StationUpgradeCheck.hpp"

#include "game/economy/NumberFormatter.hpp"
#include "game/stations/StationData.hpp"

#include <fmt/format.h>

namespace civic::game {

std::vector<int> StationUpgradeCheck::SilentUpgrades(const StationData& station)
{
    std::vector<int> silent;
    // Compares formatted texts, not amounts, since a small rise can vanish in the abbreviation.
    // Texts "5", "5", "6" without stars give level 1 alone; a maximum level of 1 gives none.
    std::string revenue = NumberFormatter::StringFormat(station.RevenueAtLevel(1));
    for (int level = 1; level < station.MaxLevel(); ++level) {
        std::string next = NumberFormatter::StringFormat(station.RevenueAtLevel(level + 1));
        if (next == revenue && station.StarsEarnedAtLevel(level + 1) == station.StarsEarnedAtLevel(level))
            silent.push_back(level);
        revenue = std::move(next);
    }
    return silent;
}

std::string StationUpgradeCheck::Describe(const std::vector<int>& levels)
{
    if (levels.empty())
        return {};
    std::string list;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Levels 3, 4 and 7 read "3 to 4, 4 to 5 and 7 to 8".
        if (i > 0)
            list += i + 1 == levels.size() ? " and " : ", ";
        list += fmt::format("{} to {}", levels[i], levels[i] + 1);
    }
    return fmt::format("the upgrade{} from level {} change{} nothing the station panel shows (the revenue per job "
                       "reads the same and no star is earned); raise baseRevenue or coefficientRevenue",
                       levels.size() == 1 ? "" : "s", list, levels.size() == 1 ? "s" : "");
}

} // namespace civic::game
