#pragma once

#include "game/content/ContentDatabase.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::game {

/// The outcome of loading a content folder: the database when everything was valid, otherwise none
/// and at least one line in `Errors` ("file: json.path: what is wrong"). The game prints the lines
/// and refuses to start.
struct LoadResult {
    std::optional<ContentDatabase> Database;
    std::vector<std::string> Errors;

    bool Succeeded() const { return Database.has_value(); }
};

/// The texts of the content files; a file left empty (nothing, not "") counts as missing. The two
/// media files are optional: left empty, the game has no sounds, resp. no films.
struct ContentTexts {
    std::optional<std::string> Fractions;
    std::optional<std::string> Abilities;
    std::optional<std::string> Stations;
    std::optional<std::string> City;
    std::optional<std::string> Tasks;
    std::optional<std::string> Upgrades;
    std::optional<std::string> Audio = std::nullopt;
    std::optional<std::string> Videos = std::nullopt;
};

/// Reads and validates the design data (fractions, ability texts, stations) and the city map. It
/// never throws and never stops at the first problem: bad content comes back as the list of every
/// problem found, in file order. Reading files is the folder overload's only side effect; parsing and
/// validation work on texts, so tests feed JSON directly.
///
/// What is checked, beyond well-formed JSON with the expected fields and types (unknown fields are
/// errors too, to catch misspelt names):
/// - every GUID is 32 lowercase hexadecimal digits and unique across all files; content ids, zone
///   names, road segment and location ids are unique;
/// - every reference resolves (fraction, station, zone, area placement, road segment), a station has
///   one station place at most, a prerequisite zone comes earlier in the zone list;
/// - prices, costs and times are not negative, coefficients and speeds are positive, station index,
///   problem coefficient, levels and reward counts are at least 1, a station has no more stars than
///   levels, and its place has a slot for every slot its stars can grant;
/// - roads: every location's car stop point lies within `RoadTolerance` of a road segment of its zone
///   or of a zone its zone needs first, and a slot's road is within `MaxSlotRoadDistance` of its car
///   stop point;
/// - reachability, as the cars will drive. For every zone Z, the open zones are Z, every zone on Z's
///   prerequisite chain and every zone unlocked by start (the least that is open once Z is); the open
///   roads are their segments. For every slot of every open zone's station place and every location
///   L of every open zone: the segment nearest the slot's car stop point must lead to the segment
///   nearest L's car stop point, and that one back to the slot's connected segment, over directed
///   neighbour links onto open segments (the route `RoadManager::FindPath` would find; nearest as
///   `FindClosestRoadSegment` picks it, earliest in zone order on ties). A broken pair is reported
///   once, for the first zone whose opening needs it. Zones off the chain may be open too in play;
///   their roads add routes and are not checked. The check runs once the city has no other problem, since
///   it needs every reference resolved.
class ContentLoader {
public:
    static constexpr int FormatVersion = 1;
    static constexpr std::string_view FractionsFile = "fractions.json";
    static constexpr std::string_view AbilitiesFile = "abilities.json";
    static constexpr std::string_view StationsFile = "stations.json";
    static constexpr std::string_view CityFile = "city.json";
    /// The task chain; what it checks is listed on TaskContentLoader.
    static constexpr std::string_view TasksFile = "tasks.json";
    /// Read by UpgradesContentLoader, which says what it checks.
    static constexpr std::string_view UpgradesFile = "upgrades.json";
    /// How far (world units) a location's car stop point may be from the segment it stands on.
    static constexpr float RoadTolerance = 0.05f;
    /// How far (world units) a slot's connected segment may be from the slot's car stop point; the car
    /// drives that last stretch straight, off the road.
    static constexpr float MaxSlotRoadDistance = 2.5f;

    /// The whole file, or nothing with the reason in `error`.
    using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&, std::string* error)>;

    /// Reads the content files from `folder` through the engine's file access, and the media files
    /// (MediaContentLoader) where they exist.
    static LoadResult LoadFolder(const std::filesystem::path& folder);
    static LoadResult LoadFolder(const std::filesystem::path& folder, const FileReader& readFile);
    static LoadResult Parse(const ContentTexts& texts);
};

} // namespace civic::game
