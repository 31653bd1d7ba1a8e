/*
 * Answers lookups by content id or zone name over the loaded assets and counts them for a one-line
 * summary. The lookups scan the vectors from the front and hand out shared pointers, so a result
 * stays alive even if the database goes first. Nothing here changes the database.
 */
#include "game/content/ContentDatabase.hpp"

#include "game/tasks/TaskDataContainer.hpp"

#include <fmt/format.h>

#include <numeric>

namespace civic::game {
namespace {

// The first entry with the id wins; a later duplicate would stay hidden. `T` keeps its const, so a
// list of const assets yields pointers to const.
template <class T>
std::shared_ptr<T> FindById(const std::vector<NamedAsset<T>>& assets, std::string_view id)
{
    for (const auto& entry : assets)
        if (entry.Id == id)
            return entry.Asset;
    return nullptr;
}

// Only 1 takes the singular: 0 gives "0 tasks", 1 gives "1 task".
std::string Count(std::size_t count, std::string_view one, std::string_view many)
{
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

} // namespace

std::string ContentDatabase::Summary() const
{
    // Locations are stored per zone, so zones with 4 and 3 of them give 7. The `std::size_t{0}`
    // start makes the sum run in that type, not in int.
    const std::size_t locations = std::accumulate(City.Zones.begin(), City.Zones.end(), std::size_t{0},
                                                  [](std::size_t sum, const auto& zone) { return sum + zone.Locations.size(); });
    return fmt::format("{}, {}, {}, {}, {}, {}, {}, {}, {}", Count(Fractions.size(), "fraction", "fractions"),
                       Count(Stations.size(), "station", "stations"), Count(City.Zones.size(), "zone", "zones"),
                       Count(locations, "location", "locations"), Count(City.AreaPlacements.size(), "area", "areas"),
                       Count(Tasks ? Tasks->Tasks().size() : 0, "task", "tasks"),
                       Count(Upgrades.size(), "upgrade", "upgrades"), Count(Media.Sounds.size(), "sound", "sounds"),
                       Count(Media.Videos.size(), "film", "films"));
}

std::shared_ptr<const FractionConfig> ContentDatabase::FindFraction(std::string_view id) const
{
    return FindById(Fractions, id);
}

std::shared_ptr<const StationData> ContentDatabase::FindStation(std::string_view id) const
{
    return FindById(Stations, id);
}

std::shared_ptr<const UpgradeItemData> ContentDatabase::FindUpgrade(std::string_view id) const
{
    return FindById(Upgrades, id);
}

// Null covers both an unknown zone and one without a catalogue; a caller cannot tell them apart.
std::shared_ptr<UpgradesItemDataContainer> ContentDatabase::FindUpgradesContainerOfZone(std::string_view zoneName) const
{
    for (const auto& catalogue : UpgradeCatalogues)
        for (const auto& zone : catalogue.Zones)
            if (zone == zoneName)
                return catalogue.Container;
    return nullptr;
}

} // namespace civic::game
