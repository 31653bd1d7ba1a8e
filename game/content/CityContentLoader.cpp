/*
 * Turns the parsed city document into the database's city map and reports problems by their path
 * in the JSON. A first pass walks the car, the camera, the areas and the zones in file order,
 * stores their values and notes which index each name got. A second pass runs queued look-ups that
 * turn names into indices, because a name may be used before it is declared. Checks over the whole
 * map follow, and the route search comes last, if this read added no error. Unreadable
 * declarations are remembered as well, so that references to them do not cause further messages.
 */
#include "game/content/CityContentLoader.hpp"

#include "game/content/CityRoadCheck.hpp"
#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

std::string ZonePath(std::size_t zone) { return fmt::format("zones[{}]", zone); }

// Serves a single load: the name maps and the look-up queue fill up during the read and are not
// reset for another one. Look-ups reach areas, zones and segments by index instead of by a kept
// reference, since those lists still grow during the first pass.
class CityReader {
public:
    explicit CityReader(ContentLoadContext& context) : _c(context) {}

    void Read(const nlohmann::json& document);

private:
    void ReadCar(const JsonNode& node, CityMap::CarData& car);
    void ReadCamera(const JsonNode& node, CityMap::CameraData& camera);
    void ReadArea(const JsonNode& node);
    void ReadZone(const JsonNode& node, std::size_t index);
    void ReadStationPlace(const JsonNode& node, std::size_t zone);
    void CheckCityAfterResolving();
    void CheckAreaRequirements();
    // Takes the sets of broken zones and locations as they stand at the call. The look-ups still
    // add broken prerequisites, so this is for use after they have run.
    CityRoadCheck RoadCheck() const { return {_c.Database.City, _c.Errors, _brokenPrerequisites, _brokenLocations}; }

    /// Resolves a station id written in city.json to the zone whose station place holds it.
    std::optional<std::size_t> ResolvePlacedStation(const JsonNode& node, const std::string& id) const;

    ContentLoadContext& _c;
    // Zone name to position in the zone list. Entries are added with emplace, which does not
    // overwrite, so a name stays with the first zone entered under it.
    std::map<std::string, std::size_t, std::less<>> _zoneIndex;
    // Knows more than the map below: also that some ids could not be read. A name missing from the
    // map but covered here is left unreported, as its declaration may be the broken one.
    DeclaredIds _segmentIds;
    std::map<std::string, std::size_t, std::less<>> _segmentIndex;
    // Shared by all zones, which makes a location id unique in the whole city and not just within
    // its zone.
    JsonNode::SeenIds _locationIds;
    DeclaredIds _areaIds;
    std::map<std::string, std::size_t, std::less<>> _areaIndex;
    /// Station id → zone whose station place holds it.
    std::map<std::string, std::size_t, std::less<>> _placedStations;
    /// Every zone's station place named its station, so a station missing from `_placedStations` has
    /// no place (rather than a broken one).
    bool _placesComplete = true;
    // Path of the first station place marked as the tutorial station; a later one is reported with
    // this path in the message.
    std::optional<std::string> _tutorialStationPath;
    /// Reference look-ups that wait until every name of the city is known (neighbour links may point
    /// forward into later zones).
    std::vector<std::function<void()>> _resolvers;
    /// Zones whose prerequisite reference is broken; their chain is not known.
    std::set<std::size_t> _brokenPrerequisites;
    /// (zone, index) of locations whose stop point could not be read, so no road check lies about them.
    std::set<std::pair<std::size_t, std::size_t>> _brokenLocations;
};

void CityReader::ReadCar(const JsonNode& node, CityMap::CarData& car)
{
    if (!node.ExpectObject())
        return;
    Take(node.Field("template").AsName(), car.Template);
    Take(node.Field("initialSpeed").AsPositiveFloat(), car.InitialSpeed);
    // RejectUnknownFields is given no list of names, so it comes after the last Field call on a
    // node; a new field has to be read above it.
    node.RejectUnknownFields();
}

void CityReader::ReadCamera(const JsonNode& node, CityMap::CameraData& camera)
{
    if (!node.ExpectObject())
        return;
    Take(node.Field("previewStart").AsPosition(), camera.PreviewCameraStart);
    Take(node.Field("previewEnd").AsPosition(), camera.PreviewCameraEnd);
    Take(node.Field("travelCameraZ").AsFloat(), camera.TravelCameraZ);
    Take(node.Field("defaultWorldLimit").AsRect(), camera.DefaultWorldLimit);
    Take(node.Field("bigWorldLimit").AsRect(), camera.BigWorldLimit);
    auto world = node.Field("world");
    // The world node is fetched before this and examined after it, so unknown names beside it are
    // reported even when world itself is not an object.
    node.RejectUnknownFields();
    if (!world.ExpectObject())
        return;
    auto minNode = world.Field("minOrthographicSize");
    auto maxNode = world.Field("maxOrthographicSize");
    auto sizeNode = world.Field("orthographicSize");
    auto minimum = minNode.AsPositiveFloat();
    auto maximum = maxNode.AsPositiveFloat();
    auto size = sizeNode.AsPositiveFloat();
    Take(world.Field("worldLimit").AsRect(), camera.WorldLimit);
    Take(world.Field("travelCameraPosition").AsPosition(), camera.TravelCameraPosition);
    world.RejectUnknownFields();
    // With a minimum of 4 and a maximum of 3 the maximum is reported and the size is left alone,
    // as no size could fit. With 3 and 8, a size of 9 is reported at the size field.
    if (minimum && maximum && *maximum < *minimum)
        maxNode.Report("must not be below minOrthographicSize");
    else if (minimum && maximum && size && (*size < *minimum || *size > *maximum))
        sizeNode.Report("must lie between minOrthographicSize and maxOrthographicSize");
    // The three sizes are stored together or not at all: if one is unreadable, all keep their
    // default of 1, which is a consistent set.
    if (minimum && maximum && size) {
        camera.MinOrthographicSize = *minimum;
        camera.MaxOrthographicSize = *maximum;
        camera.OrthographicSize = *size;
    }
}

// Needs the first pass to be finished, because _placedStations fills up zone by zone. An empty
// result means there is nothing to link; whether a message goes with it depends on how much of the
// city could be read.
std::optional<std::size_t> CityReader::ResolvePlacedStation(const JsonNode& node, const std::string& id) const
{
    if (auto placed = _placedStations.find(id); placed != _placedStations.end())
        return placed->second;
    // It may stand in a zone or station place that is broken; that one problem is reported already.
    if (!_c.DeclaredZones.Readable() || !_placesComplete)
        return std::nullopt;
    // From here on the places of the city are fully known. A covered id belongs to a station that
    // just lacks a place, an uncovered one is unknown altogether, so the messages differ.
    if (_c.DeclaredStations.Covers(id))
        node.Report(fmt::format("station '{}' has no station place in this city", id));
    else
        node.Report(fmt::format("unknown station '{}'", id));
    return std::nullopt;
}

void CityReader::ReadArea(const JsonNode& node)
{
    if (!node.ExpectObject()) {
        // This entry may be the very area that some zone names, so that zone's reference must not
        // be called unknown.
        _areaIds.MarkIdUnreadable();
        return;
    }
    CityMap& city = _c.Database.City;
    // The position this area takes in the list if it is kept. The look-ups capture the index
    // because push_back may move the areas in memory. When an area is not kept, the next one gets
    // the same index, so the look-ups test kept before they write.
    const std::size_t index = city.AreaPlacements.size();
    CityMap::AreaPlacementData area;
    auto id = _areaIds.Read(node.Field("id"), "area placement id");
    auto guid = _c.ReadGuid(node.Field("guid"));
    Take(node.Field("cost").AsNonNegative(), area.Cost);
    Take(node.Field("lockedIcon").AsName(), area.LockedIcon);
    Take(node.Field("unlockedIcon").AsName(), area.UnlockedIcon);
    Take(node.Field("cameraLimit").AsRect(), area.CameraLimit);
    Take(node.Field("position").AsPosition(), area.Position);

    // An area without an id is not kept: its references are checked all the same, but lead nowhere.
    const bool kept = id.has_value();
    auto goNode = node.Field("stationPlaceToGo");
    if (auto station = goNode.AsName())
        _resolvers.push_back([this, goNode, station = *station, index, kept] {
            if (auto zone = ResolvePlacedStation(goNode, station); zone && kept)
                _c.Database.City.AreaPlacements[index].StationPlaceToGo = *zone;
        });
    // Look-ups run in the order they were queued, so the resolved zones end up in authored order.
    if (auto required = node.Field("requiredStationPlaces").Elements())
        for (const auto& entry : *required)
            if (auto station = entry.AsName())
                _resolvers.push_back([this, entry, station = *station, index, kept] {
                    if (auto zone = ResolvePlacedStation(entry, station); zone && kept)
                        _c.Database.City.AreaPlacements[index].RequiredStationPlaces.push_back(*zone);
                });
    node.RejectUnknownFields();
    // Kept even when incomplete, so that zones referring to it do not report it as unknown too; the
    // load fails anyway once anything was reported.
    if (id) {
        area.Id = *id;
        area.Guid = guid.value_or(kit::GUID());
        // Built from the fields above, so it has to come after them and before the area is moved
        // into the list.
        area.Data = std::make_shared<const AreaPlacementUnlockData>(
            area.Guid, AreaPlacementUnlockData::Fields{area.Cost, area.LockedIcon, area.UnlockedIcon, area.CameraLimit});
        _areaIndex.emplace(*id, index);
        city.AreaPlacements.push_back(std::move(area));
    }
}

// Expects ReadZone to have appended the zone already. The zone is filled in place, and the
// reference to it stays valid because no zone is added during the call.
void CityReader::ReadStationPlace(const JsonNode& node, std::size_t zoneIndex)
{
    if (!node.ExpectObject()) {
        _placesComplete = false;
        return;
    }
    CityMap::StationPlaceData& place = _c.Database.City.Zones[zoneIndex].StationPlace;

    auto stationNode = node.Field("station");
    auto stationId = stationNode.AsName();
    // Without the name nobody can tell which station has its place here, so ResolvePlacedStation
    // must not claim that some station has none.
    if (!stationId)
        _placesComplete = false;
    if (stationId) {
        place.StationId = *stationId;
        place.StationData = _c.Database.FindStation(*stationId);
        // Missing data alone is no reason for a message: a station whose id is covered by the
        // declared ones is passed over here.
        if (!place.StationData && !_c.DeclaredStations.Covers(*stationId))
            stationNode.Report(fmt::format("unknown station '{}'", *stationId));
        // The first place wins: if zones[1] and zones[4] name the same station, the message stands
        // at zones[4] and quotes zones[1], and references keep resolving to zone 1.
        auto [other, inserted] = _placedStations.emplace(*stationId, zoneIndex);
        if (!inserted)
            stationNode.Report(fmt::format("station '{}' already has a station place in {}", *stationId, ZonePath(other->second)));
    }
    Take(node.Field("position").AsPosition(), place.Position);
    auto tutorialNode = node.Field("isTutorialStation");
    if (tutorialNode.Present()) {
        Take(tutorialNode.AsBool(), place.IsTutorialStation);
        if (place.IsTutorialStation) {
            if (_tutorialStationPath)
                tutorialNode.Report(fmt::format("only one station place can be the tutorial station (also {})", *_tutorialStationPath));
            else
                _tutorialStationPath = tutorialNode.Path();
        }
    }

    auto slotsNode = node.Field("slots");
    auto slots = slotsNode.Elements();
    // Done before the early return, so unknown names in the place are reported even when the slot
    // list is unreadable.
    node.RejectUnknownFields();
    if (!slots)
        return;
    if (slots->empty())
        slotsNode.Report("a station place needs at least one slot");
    for (std::size_t s = 0; s < slots->size(); ++s) {
        const JsonNode& slotNode = (*slots)[s];
        if (!slotNode.ExpectObject())
            continue;
        CityMap::StationSlotData slot;
        // Out of range until the road name resolves, which keeps road checks off a broken slot.
        slot.ConnectedRoadSegment = std::numeric_limits<std::size_t>::max();
        // Follows the car stop point and nothing else. When that point is unreadable no road
        // look-up is queued, the segment index stays out of range, and CheckStopPoints passes over
        // the slot instead of measuring from a default position.
        bool slotOk = true;
        auto typeNode = slotNode.Field("animationType");
        if (auto type = typeNode.AsName()) {
            // Names must match exactly, case included. With an unknown one the slot keeps Station1
            // from its initializer.
            static constexpr std::array<std::pair<std::string_view, StationAnimationType>, 3> Names = {{
                {"Station1", StationAnimationType::Station1},
                {"Station2", StationAnimationType::Station2},
                {"Station3", StationAnimationType::Station3},
            }};
            bool known = false;
            for (const auto& [name, value] : Names)
                if (name == *type) {
                    slot.StationAnimationType = value;
                    known = true;
                }
            if (!known)
                typeNode.Report(fmt::format("unknown animation type '{}' (expected Station1, Station2 or Station3)", *type));
        }
        Take(slotNode.Field("position").AsPosition(), slot.Position);
        Take(slotNode.Field("carStopPoint").AsPosition(), slot.CarStopPoint, slotOk);
        Take(slotNode.Field("coinsSpawnPoint").AsPosition(), slot.CoinsSpawnPoint);
        auto roadNode = slotNode.Field("road");
        auto road = roadNode.AsName();
        // Where the slot will be kept: a slot that is not an object before it is left out.
        const std::size_t kept = place.StationSlotItem.size();
        if (road && slotOk)
            _resolvers.push_back([this, roadNode, name = *road, zoneIndex, kept] {
                // Runs after all zones are read, so the road may belong to another zone, even a
                // later one.
                auto found = _segmentIndex.find(name);
                if (found == _segmentIndex.end()) {
                    if (!_segmentIds.Covers(name))
                        roadNode.Report(fmt::format("unknown road segment '{}'", name));
                    return;
                }
                // Goes through the zone list again by index, since the zones may have moved in
                // memory when later ones were appended.
                _c.Database.City.Zones[zoneIndex].StationPlace.StationSlotItem[kept].ConnectedRoadSegment = found->second;
            });
        slotNode.RejectUnknownFields();
        // A slot with faulty fields is appended too; otherwise the next slot would take its index
        // and receive its road.
        place.StationSlotItem.push_back(slot);
    }

    if (place.StationData) {
        // A station starts with one slot, and each StationSlot reward adds its count. Two such
        // rewards of 1 give 1 + 1 + 1 = 3, so a place with 2 slots is reported. More slots than
        // the total are accepted.
        int reachable = 1;
        for (const auto& star : place.StationData->StarsData())
            for (const auto& reward : star.StarsData())
                if (reward->RewardType() == StarRewardType::StationSlot)
                    reachable += reward->RewardCount();
        // Counts the entries of the file, not the slots kept, so an entry that is not an object is
        // not reported as a missing slot as well. An empty list has its own message already.
        if (!slots->empty() && static_cast<int>(slots->size()) < reachable)
            slotsNode.Report(fmt::format("the station can have up to {} slots (one plus its slot rewards) but only {} {} placed",
                                         reachable, slots->size(), slots->size() == 1 ? "is" : "are"));
    }
}

void CityReader::ReadZone(const JsonNode& node, std::size_t index)
{
    CityMap& city = _c.Database.City;
    // Appended before anything can fail, so that zone indices equal positions in the file and
    // later messages point at the right entry.
    city.Zones.emplace_back();
    if (!node.ExpectObject()) {
        // A zone that is not an object hides its name, its segment ids and its station place. All
        // three are marked, since references to them may be correct.
        _c.DeclaredZones.MarkIdUnreadable();
        _segmentIds.MarkIdUnreadable();
        _placesComplete = false;
        return;
    }
    {
        CityMap::ZoneData& zone = city.Zones[index];
        if (auto name = _c.DeclaredZones.Read(node.Field("name"), "zone name")) {
            zone.ZoneName = *name;
            _zoneIndex.emplace(*name, index);
        }
        // Absent means not unlocked by start. It has to be read before the cloud, because the
        // cloud is required or optional depending on it.
        auto startNode = node.Field("unlockedByStart");
        if (startNode.Present())
            Take(startNode.AsBool(), zone.IsUnlockedByStart);

        auto prerequisiteNode = node.Field("prerequisite");
        if (prerequisiteNode.Present()) {
            if (auto name = prerequisiteNode.AsName()) {
                // Zone 2 may name zone 1, but naming zone 2 or zone 4 is reported. Stored links
                // thus point backwards, so chains cannot loop; CheckAreaRequirements and the chain
                // walks of CityRoadCheck rely on that.
                _resolvers.push_back([this, prerequisiteNode, name = *name, index] {
                    auto found = _zoneIndex.find(name);
                    if (found == _zoneIndex.end()) {
                        if (!_c.DeclaredZones.Covers(name))
                            prerequisiteNode.Report(fmt::format("unknown zone '{}'", name));
                    } else if (found->second == index)
                        prerequisiteNode.Report("a zone cannot be its own prerequisite");
                    else if (found->second > index)
                        prerequisiteNode.Report(fmt::format("prerequisite zone '{}' must come before this zone in the list", name));
                    else {
                        _c.Database.City.Zones[index].PrerequisiteZone = found->second;
                        return;
                    }
                    // Reached by the failed cases, with or without a message, as success has
                    // returned above. The zone then counts as one with an unknown chain, not as
                    // one without a prerequisite.
                    _brokenPrerequisites.insert(index);
                });
            } else {
                _brokenPrerequisites.insert(index);
            }
        }

        auto areaNode = node.Field("unlockAreaPlacement");
        if (areaNode.Present())
            if (auto name = areaNode.AsName())
                _resolvers.push_back([this, areaNode, name = *name, index] {
                    auto found = _areaIndex.find(name);
                    // An area that is covered but not found leaves the link empty without a
                    // message.
                    if (found == _areaIndex.end() && !_areaIds.Covers(name))
                        areaNode.Report(fmt::format("unknown area placement '{}'", name));
                    else if (found != _areaIndex.end())
                        _c.Database.City.Zones[index].UnlockAreaPlacement = found->second;
                });

        auto cloudNode = node.Field("cloud");
        if (cloudNode.Present()) {
            if (cloudNode.ExpectObject()) {
                CityMap::CloudData cloud;
                bool cloudOk = true;
                Take(cloudNode.Field("animation").AsName(), cloud.Animation, cloudOk);
                Take(cloudNode.Field("position").AsPosition(), cloud.Position, cloudOk);
                Take(cloudNode.Field("size").AsSize(), cloud.Size, cloudOk);
                cloudNode.RejectUnknownFields();
                // Stored whole or not at all: if the animation, the position or the size fails,
                // the zone has no cloud.
                if (cloudOk)
                    zone.CloudAnimation = cloud;
            }
        } else if (!zone.IsUnlockedByStart) {
            cloudNode.Report("missing (every zone that is not unlocked by start is covered by a cloud)");
        }

        auto hiddenNode = node.Field("hiddenObjectLocations");
        if (hiddenNode.Present())
            if (auto places = hiddenNode.Elements())
                for (const auto& place : *places)
                    if (auto position = place.AsPosition())
                        zone.HiddenObjectLocation.push_back(*position);
    }

    if (auto segments = node.Field("roadSegments").Elements()) {
        for (const auto& segmentNode : *segments) {
            if (!segmentNode.ExpectObject()) {
                _segmentIds.MarkIdUnreadable();
                continue;
            }
            CityMap::RoadSegmentData segment;
            segment.Zone = index;
            auto id = _segmentIds.Read(segmentNode.Field("id"), "road segment id");
            bool segmentOk = true;
            Take(segmentNode.Field("position").AsPosition(), segment.Position, segmentOk);
            // The segment keeps its id, so links to it still resolve, but its position is not the
            // authored one. The mark holds back the distance checks, which run on a complete set
            // of segments.
            if (!segmentOk)
                _segmentIds.MarkBroken();
            // Position in the list of the whole city, not within the zone. It advances with kept
            // segments alone, so a segment without an id shares this number with the next kept
            // one.
            const std::size_t segmentIndex = city.RoadSegments.size();
            // A segment without an id is not kept: its links are checked all the same, but lead nowhere.
            const bool kept = id.has_value();
            if (auto neighbours = segmentNode.Field("neighbors").Elements())
                for (const auto& neighbourNode : *neighbours)
                    if (auto name = neighbourNode.AsName())
                        _resolvers.push_back([this, neighbourNode, name = *name, segmentIndex, kept] {
                            auto found = _segmentIndex.find(name);
                            if (found == _segmentIndex.end()) {
                                if (!_segmentIds.Covers(name))
                                    neighbourNode.Report(fmt::format("unknown road segment '{}'", name));
                                return;
                            }
                            // The name was still worth checking, but the index belongs to another
                            // segment or to none.
                            if (!kept)
                                return;
                            // Links go one way: if r_1 lists r_2, a car may drive from r_1 to r_2,
                            // and the way back needs an entry in r_2. Self links and repeated
                            // names are left out.
                            auto& links = _c.Database.City.RoadSegments[segmentIndex].Neighbors;
                            if (found->second == segmentIndex)
                                neighbourNode.Report("a segment cannot lead to itself");
                            else if (std::find(links.begin(), links.end(), found->second) != links.end())
                                neighbourNode.Report(fmt::format("'{}' is listed twice", name));
                            else
                                links.push_back(found->second);
                        });
            segmentNode.RejectUnknownFields();
            // The name map, the zone's list and the city's list must agree on one index, so these
            // steps belong together.
            if (id) {
                segment.Id = *id;
                _segmentIndex.emplace(*id, segmentIndex);
                city.Zones[index].RoadSegments.push_back(segmentIndex);
                city.RoadSegments.push_back(std::move(segment));
            }
        }
    } else {
        // Nobody knows which ids the list would have declared, so links into it from other zones
        // must not be called unknown.
        _segmentIds.MarkUnreadable();
    }

    ReadStationPlace(node.Field("stationPlace"), index);

    if (auto locations = node.Field("locations").Elements()) {
        for (const auto& locationNode : *locations) {
            if (!locationNode.ExpectObject())
                continue;
            CityMap::LocationData location;
            // Any failed field clears this, the id or the duration as much as the stop point, and
            // CheckStopPoints then skips the location.
            bool locationOk = true;
            Take(locationNode.Field("id").AsUniqueName("location id", _locationIds), location.Id, locationOk);
            Take(locationNode.Field("position").AsPosition(), location.Position, locationOk);
            Take(locationNode.Field("carStopPoint").AsPosition(), location.CarStopPoint, locationOk);
            // Optional; without it the 30 from LocationData stands.
            auto durationNode = locationNode.Field("problemDuration");
            if (durationNode.Present())
                Take(durationNode.AsPositiveFloat(), location.ProblemDuration, locationOk);
            locationNode.RejectUnknownFields();
            // The size before the append is the index this location is about to get.
            if (!locationOk)
                _brokenLocations.emplace(index, city.Zones[index].Locations.size());
            // Kept in any case so that location indices match the file for later messages.
            city.Zones[index].Locations.push_back(std::move(location));
        }
    }
    node.RejectUnknownFields();
}

// Has to follow the look-ups, because a prerequisite that is not resolved yet looks just like
// none.
void CityReader::CheckCityAfterResolving()
{
    const CityMap& city = _c.Database.City;
    bool anyStart = false;
    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const auto& zone = city.Zones[z];
        anyStart = anyStart || zone.IsUnlockedByStart;
        // A zone with a broken prerequisite is let off, since it was given one and the message
        // would be false.
        if (zone.UnlockAreaPlacement && !zone.PrerequisiteZone && !_brokenPrerequisites.contains(z))
            _c.Errors.Add(CityContentLoader::File, ZonePath(z) + ".unlockAreaPlacement",
                          "has no effect on a zone without a prerequisite zone, which is always accessible");
    }
    if (!city.Zones.empty() && !anyStart)
        _c.Errors.Add(CityContentLoader::File, "zones", "no zone is unlocked by start");
    CheckAreaRequirements();
    // Distances to segments that are missing or misplaced would only mislead.
    if (_segmentIds.Complete())
        RoadCheck().CheckStopPoints();
}

void CityReader::CheckAreaRequirements()
{
    // A required station that stands behind its own area can never reach its maximum level before
    // the area is bought, so the area (and everything after it) could never be opened.
    const CityMap& city = _c.Database.City;
    for (std::size_t a = 0; a < city.AreaPlacements.size(); ++a) {
        // Marks the zones that open after area a. If zone 2 needs area 0 and zone 3 has zone 2 as
        // its prerequisite, the marks for area 0 are false, false, true, true, and a requirement
        // on the station of zone 3 is reported.
        std::vector<bool> behind(city.Zones.size(), false);
        for (std::size_t z = 0; z < city.Zones.size(); ++z) {
            // A zone without an area matches no value of a, as an empty optional is unequal to any
            // number.
            const auto& zone = city.Zones[z];
            // Prerequisites point at earlier zones, so one pass in zone order follows every chain.
            behind[z] = zone.UnlockAreaPlacement == a
                || (zone.PrerequisiteZone && *zone.PrerequisiteZone < z && behind[*zone.PrerequisiteZone]);
        }
        const auto& required = city.AreaPlacements[a].RequiredStationPlaces;
        for (std::size_t r = 0; r < required.size(); ++r)
            if (required[r] < behind.size() && behind[required[r]])
                _c.Errors.Add(CityContentLoader::File, fmt::format("areaPlacements[{}].requiredStationPlaces[{}]", a, r),
                              fmt::format("station '{}' stands behind this area placement and could never reach its "
                                          "maximum level before the area is bought",
                                          city.Zones[required[r]].StationPlace.StationId));
    }
}

void CityReader::Read(const nlohmann::json& document)
{
    JsonNode root(document, CityContentLoader::File, _c.Errors);
    if (!root.ExpectContentRoot()) {
        // No zone name could be read, so references to zones must not be reported as unknown.
        _c.DeclaredZones.MarkUnreadable();
        return;
    }
    // The error list is shared through the context and may hold entries already; the difference
    // shows whether this read added one.
    const std::size_t errorsBefore = _c.Errors.Count();
    ReadCar(root.Field("car"), _c.Database.City.Car);
    ReadCamera(root.Field("camera"), _c.Database.City.Camera);
    if (auto areas = root.Field("areaPlacements").Elements())
        for (const auto& area : *areas)
            ReadArea(area);
    else
        _areaIds.MarkUnreadable();
    auto zonesNode = root.Field("zones");
    auto zones = zonesNode.Elements();
    if (zones && zones->empty())
        zonesNode.Report("must list at least one zone");
    // An empty list is treated like an unreadable one, so references to zones cause no messages on
    // top of the one above.
    if (!zones || zones->empty())
        _c.DeclaredZones.MarkUnreadable();
    if (zones)
        for (std::size_t z = 0; z < zones->size(); ++z)
            ReadZone((*zones)[z], z);
    root.RejectUnknownFields();

    // A look-up must not queue another one, as growing the vector would invalidate this loop.
    for (const auto& resolve : _resolvers)
        resolve();
    _resolvers.clear();
    CheckCityAfterResolving();
    // The route search uses neighbour and slot indices without range checks, and a slot whose road
    // did not resolve still holds the largest size_t. It therefore runs just when the read added
    // no error.
    if (_c.Errors.Count() == errorsBefore)
        RoadCheck().CheckReachability();
}

} // namespace

void CityContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    CityReader(context).Read(document);
}

} // namespace civic::game
