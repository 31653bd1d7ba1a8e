/*
 * Checks that cars can use the roads of a loaded city. One check measures how far a slot's stop
 * point is from its named road segment, and a location's stop point from the nearest open one. The
 * other takes the zones in turn as newly opened and searches a way from the open slots to the open
 * locations and back. Both derive the open roads from the prerequisite chains. The distance check
 * passes over entries that are marked as broken, whereas the route search needs a map whose
 * indices are all in range.
 */
#include "game/content/CityRoadCheck.hpp"

#include "game/content/CityContentLoader.hpp"
#include "game/content/ContentErrors.hpp"

#include <fmt/format.h>

#include <array>
#include <deque>
#include <limits>
#include <string>

namespace civic::game {
namespace {

// Gives 'h_1', 'h_2' for two names and an empty text for none.
std::string QuotedList(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names) {
        if (!text.empty())
            text += ", ";
        text += "'" + name + "'";
    }
    return text;
}

std::string SlotPath(std::size_t zone, std::size_t slot) { return fmt::format("zones[{}].stationPlace.slots[{}]", zone, slot); }
std::string LocationPath(std::size_t zone, std::size_t location)
{
    return fmt::format("zones[{}].locations[{}]", zone, location);
}

/// The segments a car may use once a zone is open, and the nearest-segment rule of the road manager.
class OpenRoads {
public:
    // Needs one flag per zone. Segments are listed zone by zone in authored order, and the tie
    // rule of Nearest depends on that order. The city is held by reference and has to outlive this
    // object.
    OpenRoads(const CityMap& city, const std::vector<bool>& openZones) : _city(city), _open(city.RoadSegments.size(), false)
    {
        for (std::size_t z = 0; z < city.Zones.size(); ++z)
            if (openZones[z])
                for (std::size_t segment : city.Zones[z].RoadSegments) {
                    _open[segment] = true;
                    _list.push_back(segment);
                }
    }

    bool Empty() const { return _list.empty(); }

    /// Strictly nearer wins, so ties go to the earliest segment, as in the road manager's scan.
    std::pair<std::size_t, float> Nearest(engine::Vec3 point) const
    {
        // With no open segment the result is index 0 and the largest float, and segment 0 need not
        // exist, so callers test Empty first.
        std::size_t best = 0;
        float bestDistance = std::numeric_limits<float>::max();
        for (std::size_t segment : _list) {
            const float distance = engine::Vec3::Distance(point, _city.RoadSegments[segment].Position);
            if (distance < bestDistance) {
                best = segment;
                bestDistance = distance;
            }
        }
        return {best, bestDistance};
    }

    /// Every segment a car starting on `start` can reach, driving only onto open segments.
    std::vector<bool> ReachableFrom(std::size_t start) const
    {
        // Breadth-first search along the directed links. A segment is marked when it is queued, so
        // it enters the queue once and loops in the roads come to an end. The start is marked
        // whether or not it is open.
        std::vector<bool> reached(_open.size(), false);
        std::deque<std::size_t> queue{start};
        reached[start] = true;
        while (!queue.empty()) {
            const std::size_t current = queue.front();
            queue.pop_front();
            for (std::size_t next : _city.RoadSegments[current].Neighbors)
                if (_open[next] && !reached[next]) {
                    reached[next] = true;
                    queue.push_back(next);
                }
        }
        return reached;
    }

    /// Every open segment from which a car can reach `goal` (and `goal` itself).
    std::vector<bool> Reaching(std::size_t goal, const std::vector<std::vector<std::size_t>>& predecessors) const
    {
        // The same search run backwards over the inverted links. With links from 1 to 2 and 2 to 3
        // and the goal 3, predecessors[3] holds 2 and predecessors[2] holds 1, so 3, 2 and 1 are
        // marked. One run answers the way back for all locations at once.
        std::vector<bool> reaching(_open.size(), false);
        reaching[goal] = true;
        // A closed goal can only be "reached" by starting on it: no car drives onto a closed segment.
        if (!_open[goal])
            return reaching;
        std::deque<std::size_t> queue{goal};
        while (!queue.empty()) {
            const std::size_t current = queue.front();
            queue.pop_front();
            for (std::size_t previous : predecessors[current])
                if (_open[previous] && !reaching[previous]) {
                    reaching[previous] = true;
                    queue.push_back(previous);
                }
        }
        return reaching;
    }

private:
    const CityMap& _city;
    // The same set is kept twice: flags for a quick test by index, and the list below for scans in
    // order.
    std::vector<bool> _open;
    std::vector<std::size_t> _list;
};

} // namespace

CityRoadCheck::CityRoadCheck(const CityMap& city, ContentErrors& errors, const std::set<std::size_t>& brokenPrerequisites,
                             const std::set<std::pair<std::size_t, std::size_t>>& brokenLocations)
    : _city(city), _errors(errors), _brokenPrerequisites(brokenPrerequisites), _brokenLocations(brokenLocations)
{
}

// Opens the given zone with its chain, plus the zones unlocked by start with theirs. If zone 3
// needs 1, zone 1 needs 0 and zone 2 is unlocked by start, OpenZones(3) opens 0 to 3, while
// OpenZones(0) opens 0 and 2.
std::vector<bool> CityRoadCheck::OpenZones(std::size_t zone) const
{
    const auto& zones = _city.Zones;
    std::vector<bool> open(zones.size(), false);
    auto openChain = [&](std::size_t start) {
        // Stopping at a zone that is already open loses nothing, because its chain was opened
        // along with it.
        for (std::optional<std::size_t> current = start; current && !open[*current]; current = zones[*current].PrerequisiteZone)
            open[*current] = true;
    };
    openChain(zone);
    for (std::size_t z = 0; z < zones.size(); ++z)
        if (zones[z].IsUnlockedByStart)
            openChain(z);
    return open;
}

// With a broken link in the chain OpenZones may miss zones, and a location could be called off the
// road for lack of them. The walk ends because stored links point to earlier zones.
bool CityRoadCheck::ChainResolved(std::size_t zone) const
{
    const auto& zones = _city.Zones;
    for (std::optional<std::size_t> current = zone; current; current = zones[*current].PrerequisiteZone)
        if (_brokenPrerequisites.contains(*current))
            return false;
    return true;
}

void CityRoadCheck::CheckStopPoints() const
{
    const CityMap& city = _city;
    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const auto& zone = city.Zones[z];
        for (std::size_t s = 0; s < zone.StationPlace.StationSlotItem.size(); ++s) {
            const auto& slot = zone.StationPlace.StationSlotItem[s];
            // Covers a slot whose road did not resolve, as its index is still the largest size_t.
            if (slot.ConnectedRoadSegment >= city.RoadSegments.size())
                continue;
            const auto& road = city.RoadSegments[slot.ConnectedRoadSegment];
            const float distance = engine::Vec3::Distance(slot.CarStopPoint, road.Position);
            // A distance equal to the limit passes, here as with RoadTolerance below.
            if (distance > MaxSlotRoadDistance)
                _errors.Add(CityContentLoader::File, SlotPath(z, s) + ".road",
                            fmt::format("road segment '{}' is {:.2f} away from the car stop point (at most {})", road.Id, distance,
                                        MaxSlotRoadDistance));
        }
        // The slots above are compared with one named segment and need no chain; the locations
        // below depend on it.
        if (!ChainResolved(z))
            continue;
        // Zone z counts as the one just opened, so a location must lie on a road that is open at
        // that moment, not on one that opens afterwards.
        const OpenRoads roads(city, OpenZones(z));
        for (std::size_t l = 0; l < zone.Locations.size(); ++l) {
            const auto& location = zone.Locations[l];
            if (_brokenLocations.contains({z, l}))
                continue;
            const std::string path = LocationPath(z, l) + ".carStopPoint";
            // Nearest has no valid answer without roads, and its index is used to name the segment
            // in the message below.
            if (roads.Empty()) {
                _errors.Add(CityContentLoader::File, path, "not on a road: no road segment in this zone or the zones it needs first");
                continue;
            }
            auto [nearest, distance] = roads.Nearest(location.CarStopPoint);
            if (distance > RoadTolerance)
                _errors.Add(CityContentLoader::File, path,
                            fmt::format("not on a road: the nearest segment of this zone or the zones it needs first, '{}', is {:.2f} away",
                                        city.RoadSegments[nearest].Id, distance));
        }
    }
}

void CityRoadCheck::CheckReachability() const
{
    const CityMap& city = _city;
    // Inverts the links once for all searches: if segment 5 leads to 8, predecessors[8] holds 5.
    // Neighbour indices must be in range here.
    std::vector<std::vector<std::size_t>> predecessors(city.RoadSegments.size());
    for (std::size_t s = 0; s < city.RoadSegments.size(); ++s)
        for (std::size_t next : city.RoadSegments[s].Neighbors)
            predecessors[next].push_back(s);

    // (home zone, slot, location zone, location) already reported, so that a broken link is named
    // once, for the first zone whose opening needs it, and not again for every zone after it.
    std::set<std::array<std::size_t, 4>> reported;
    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const std::vector<bool> openZones = OpenZones(z);
        const OpenRoads roads(city, openZones);
        if (roads.Empty())
            continue;
        // Worked out anew for each z, since a newly opened road may lie nearer to a stop point
        // than the earlier ones.
        std::vector<std::vector<std::size_t>> targets(city.Zones.size());
        for (std::size_t target = 0; target < city.Zones.size(); ++target)
            if (openZones[target])
                for (const auto& location : city.Zones[target].Locations)
                    targets[target].push_back(roads.Nearest(location.CarStopPoint).first);
        for (std::size_t home = 0; home < city.Zones.size(); ++home) {
            if (!openZones[home])
                continue;
            const auto& slots = city.Zones[home].StationPlace.StationSlotItem;
            for (std::size_t s = 0; s < slots.size(); ++s) {
                // The way out begins at the open segment nearest to the stop point, while the way
                // back ends at the slot's named road. The two may differ, and links go one way, so
                // the directions are searched separately.
                const auto from = roads.Nearest(slots[s].CarStopPoint).first;
                const auto outbound = roads.ReachableFrom(from);
                // If the named road is in a zone that is not open yet, that segment alone is
                // marked, and locations a car can reach are then listed as having no way back.
                const auto inbound = roads.Reaching(slots[s].ConnectedRoadSegment, predecessors);
                for (std::size_t target = 0; target < city.Zones.size(); ++target) {
                    if (!openZones[target])
                        continue;
                    const auto& zone = city.Zones[target];
                    // A location that cannot be reached goes into this list even if the way back
                    // is missing too, so it is named once. Grouping by slot and target zone keeps
                    // the messages few.
                    std::vector<std::string> unreachable;
                    std::vector<std::string> noWayBack;
                    for (std::size_t l = 0; l < zone.Locations.size(); ++l) {
                        const auto to = targets[target][l];
                        if (outbound[to] && inbound[to])
                            continue;
                        // The insert tests and records in one step. If slot 0 of zone 0 cannot
                        // reach the first location of zone 1, the key is 0, 0, 1, 0; when zone 1
                        // first opens at z = 1 it is reported there and skipped at z = 2.
                        if (!reported.insert({home, s, target, l}).second)
                            continue;
                        (outbound[to] ? noWayBack : unreachable).push_back(zone.Locations[l].Id);
                    }
                    if (!unreachable.empty())
                        _errors.Add(CityContentLoader::File, SlotPath(home, s),
                                    fmt::format("no route from road segment '{}' (nearest the car stop point) to {} {} of zone '{}'",
                                                city.RoadSegments[from].Id, unreachable.size() == 1 ? "location" : "locations",
                                                QuotedList(unreachable), zone.ZoneName));
                    if (!noWayBack.empty())
                        _errors.Add(CityContentLoader::File, SlotPath(home, s),
                                    fmt::format("no route back to its road segment '{}' from {} {} of zone '{}'",
                                                city.RoadSegments[slots[s].ConnectedRoadSegment].Id,
                                                noWayBack.size() == 1 ? "location" : "locations", QuotedList(noWayBack),
                                                zone.ZoneName));
                }
            }
        }
    }
}

} // namespace civic::game
