#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads city.json, the city map (car, camera, area placements, zones with their roads, station
/// places and locations), into the database once the stations are read; declares every zone name
/// written.
///
/// Checked beyond the fields and their types: zone names, road segment, location and area placement
/// ids are unique, GUIDs unique across every file; every reference resolves (station, zone, area
/// placement, road segment), a station has one station place at most, a prerequisite zone comes
/// earlier in the zone list, at least one zone is unlocked by start, and one station place at most
/// is the tutorial station; costs are not negative, speeds and durations positive, and a station's
/// place has a slot for every slot its stars can grant; a required station does not stand behind the
/// area placement that requires it. Then the roads, as CityRoadCheck describes.
class CityContentLoader {
public:
    static constexpr std::string_view File = "city.json";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
