#pragma once

#include "game/content/CityMap.hpp"

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace civic::game {

class ContentErrors;

/// The road checks of a city that has been read, as the cars will drive.
///
/// - Stop points: every location's car stop point lies within `RoadTolerance` of a road segment of its
///   zone or of a zone its zone needs first, and a slot's road is within `MaxSlotRoadDistance` of its
///   car stop point.
/// - Reachability. For every zone Z, the open zones are Z, every zone on Z's prerequisite chain and
///   every zone unlocked by start (the least that is open once Z is); the open roads are their
///   segments. For every slot of every open zone's station place and every location L of every open
///   zone: the segment nearest the slot's car stop point must lead to the segment nearest L's car
///   stop point, and that one back to the slot's connected segment, over directed neighbour links
///   onto open segments (the route `RoadManager::FindPath` would find; nearest as
///   `FindClosestRoadSegment` picks it, earliest in zone order on ties). A broken pair is reported
///   once, for the first zone whose opening needs it. Zones off the chain may be open too in play;
///   their roads add routes and are not checked. The check needs every reference of the city
///   resolved, so it runs only on a city without any other problem.
class CityRoadCheck {
public:
    /// How far (world units) a location's car stop point may be from the segment it stands on.
    static constexpr float RoadTolerance = 0.05f;
    /// How far (world units) a slot's connected segment may be from the slot's car stop point; the car
    /// drives that last stretch straight, off the road.
    static constexpr float MaxSlotRoadDistance = 2.5f;

    /// `brokenPrerequisites` are the zones whose prerequisite reference is broken (their chain is not
    /// known), `brokenLocations` the (zone, index) of locations whose stop point could not be read;
    /// no check reports on what it cannot know.
    CityRoadCheck(const CityMap& city, ContentErrors& errors, const std::set<std::size_t>& brokenPrerequisites,
                  const std::set<std::pair<std::size_t, std::size_t>>& brokenLocations);

    void CheckStopPoints() const;
    void CheckReachability() const;

private:
    std::vector<bool> OpenZones(std::size_t zone) const;
    bool ChainResolved(std::size_t zone) const;

    const CityMap& _city;
    ContentErrors& _errors;
    const std::set<std::size_t>& _brokenPrerequisites;
    const std::set<std::pair<std::size_t, std::size_t>>& _brokenLocations;
};

} // namespace civic::game
