#include "game/content/ContentLoader.hpp"

#include "engine/Files.hpp"
#include "game/content/ContentErrors.hpp"
#include "game/content/JsonNode.hpp"
#include "game/content/TaskContentLoader.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/content/UpgradesContentLoader.hpp"
#include "game/content/MediaContentLoader.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace civic::game {
namespace {

using nlohmann::json;

std::optional<json> ParseDocument(std::string_view file, const std::optional<std::string>& text, ContentErrors& errors)
{
    if (!text) {
        errors.Add(file, "", "missing file");
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const json::exception& e) {
        // nlohmann writes "[json.exception.parse_error.101] parse error at line 3, column 5: reason";
        // the position and reason are what a designer needs.
        std::string_view message = e.what();
        constexpr std::string_view Marker = "parse error at ";
        if (auto at = message.find(Marker); at != std::string_view::npos)
            message.remove_prefix(at + Marker.size());
        else if (auto bracket = message.find("] "); bracket != std::string_view::npos)
            message.remove_prefix(bracket + 2);
        errors.Add(file, "", message);
        return std::nullopt;
    }
}

void CheckVersion(const JsonNode& root)
{
    auto version = root.Field("version");
    if (auto value = version.AsInt(); value && *value != ContentLoader::FormatVersion)
        version.Report(fmt::format("unsupported version {} (this game reads version {})", *value, ContentLoader::FormatVersion));
}

std::optional<double> ReadNonNegative(const JsonNode& node)
{
    auto value = node.AsNumber();
    if (value && *value < 0) {
        node.Report("must not be negative");
        return std::nullopt;
    }
    return value;
}

std::optional<float> ReadNonNegativeFloat(const JsonNode& node)
{
    auto value = node.AsFloat();
    if (value && *value < 0) {
        node.Report("must not be negative");
        return std::nullopt;
    }
    return value;
}

std::optional<float> ReadPositiveFloat(const JsonNode& node)
{
    auto value = node.AsFloat();
    if (value && *value <= 0) {
        node.Report("must be positive");
        return std::nullopt;
    }
    return value;
}

std::optional<float> ReadFloatAtLeast(const JsonNode& node, float minimum)
{
    auto value = node.AsFloat();
    if (value && *value < minimum) {
        node.Report(fmt::format("must be at least {}", minimum));
        return std::nullopt;
    }
    return value;
}

std::optional<int> ReadIntAtLeast(const JsonNode& node, int minimum)
{
    auto value = node.AsInt();
    if (value && *value < minimum) {
        node.Report(fmt::format("must be at least {}", minimum));
        return std::nullopt;
    }
    return value;
}

/// Fills `out` when the read succeeds; clears `ok` when it does not.
template <class T>
void Take(std::optional<T> value, T& out, bool& ok)
{
    if (value)
        out = std::move(*value);
    else
        ok = false;
}

/// Fills `out` when the read succeeds, for fields whose failure has been reported and needs nothing more.
template <class T>
void Take(std::optional<T> value, T& out)
{
    if (value)
        out = std::move(*value);
}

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

std::string ZonePath(std::size_t zone) { return fmt::format("zones[{}]", zone); }
std::string SlotPath(std::size_t zone, std::size_t slot) { return fmt::format("zones[{}].stationPlace.slots[{}]", zone, slot); }
std::string LocationPath(std::size_t zone, std::size_t location)
{
    return fmt::format("zones[{}].locations[{}]", zone, location);
}

/// The segments a car may use once a zone is open, and the nearest-segment rule of the road manager.
class OpenRoads {
public:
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
    std::vector<bool> _open;
    std::vector<std::size_t> _list;
};

class Loader {
public:
    explicit Loader(ContentErrors& errors) : _errors(errors) {}

    void LoadFractions(const json& document);
    void LoadAbilities(const json& document);
    void LoadStations(const json& document);
    void LoadCity(const json& document);
    void LoadTasks(const json& document);
    void LoadUpgrades(const json& document);

    ContentDatabase TakeDatabase() { return std::move(_database); }

private:
    std::optional<kit::GUID> ReadGuid(const JsonNode& node);
    std::optional<std::string> ReadId(const JsonNode& node, std::string_view kind, std::map<std::string, std::string, std::less<>>& seen);
    std::optional<StationBalanceData> ReadBalance(const JsonNode& node);
    std::optional<std::vector<StarDataContainer>> ReadStars(const JsonNode& node);

    void ReadCar(const JsonNode& node, CityMap::CarData& car);
    void ReadCamera(const JsonNode& node, CityMap::CameraData& camera);
    void ReadArea(const JsonNode& node);
    void CheckAreaRequirements();
    void ReadZone(const JsonNode& node, std::size_t index);
    void ReadStationPlace(const JsonNode& node, std::size_t zone);
    void CheckCityAfterResolving();
    std::vector<bool> OpenZones(std::size_t zone) const;
    bool ChainResolved(std::size_t zone) const;
    void CheckStopPoints();
    void CheckReachability();

    /// Resolves a station id written in city.json to the zone whose station place holds it.
    std::optional<std::size_t> ResolvePlacedStation(const JsonNode& node, const std::string& id) const;

    ContentErrors& _errors;
    ContentDatabase _database;
    /// GUID text → where it was first seen, across every file.
    std::map<std::string, std::string, std::less<>> _guidOwners;
    /// Ids written in the files, also of entries that failed to load, so that a reference to a broken
    /// entry is not reported a second time as unknown.
    std::set<std::string, std::less<>> _declaredFractions;
    std::set<std::string, std::less<>> _declaredStations;

    // City reading state.
    std::map<std::string, std::string, std::less<>> _zoneNames;
    std::map<std::string, std::size_t, std::less<>> _zoneIndex;
    std::map<std::string, std::string, std::less<>> _segmentIds;
    std::map<std::string, std::size_t, std::less<>> _segmentIndex;
    std::map<std::string, std::string, std::less<>> _locationIds;
    std::map<std::string, std::string, std::less<>> _areaIds;
    std::map<std::string, std::size_t, std::less<>> _areaIndex;
    /// Station id → zone whose station place holds it.
    std::map<std::string, std::size_t, std::less<>> _placedStations;
    std::optional<std::string> _tutorialStationPath;
    /// Reference look-ups that wait until every name of the city is known (neighbour links may point
    /// forward into later zones).
    std::vector<std::function<void()>> _resolvers;
    /// Zones whose prerequisite reference is broken; their chain is not known.
    std::set<std::size_t> _brokenPrerequisites;
    /// (zone, index) of locations whose stop point could not be read, so no road check lies about them.
    std::set<std::pair<std::size_t, std::size_t>> _brokenLocations;
};

std::optional<kit::GUID> Loader::ReadGuid(const JsonNode& node)
{
    auto text = node.AsString();
    if (!text)
        return std::nullopt;
    if (!kit::GUID::IsValidGuidText(*text)) {
        node.Report(fmt::format("malformed GUID '{}' (expected 32 lowercase hexadecimal digits)", *text));
        return std::nullopt;
    }
    const std::string where = fmt::format("{}: {}", node.File(), node.Path());
    auto [owner, inserted] = _guidOwners.emplace(*text, where);
    if (!inserted) {
        node.Report(fmt::format("duplicate GUID '{}' (also at {})", *text, owner->second));
        return std::nullopt;
    }
    return kit::GUID(*text);
}

std::optional<std::string> Loader::ReadId(const JsonNode& node, std::string_view kind, std::map<std::string, std::string, std::less<>>& seen)
{
    auto id = node.AsName();
    if (!id)
        return std::nullopt;
    auto [other, inserted] = seen.emplace(*id, node.Path());
    if (!inserted) {
        node.Report(fmt::format("duplicate {} '{}' (also at {})", kind, *id, other->second));
        return std::nullopt;
    }
    return id;
}

// --- fractions.json and abilities.json -------------------------------------------------------------

void Loader::LoadFractions(const json& document)
{
    JsonNode root(document, ContentLoader::FractionsFile, _errors);
    if (!root.ExpectObject())
        return;
    CheckVersion(root);
    auto listNode = root.Field("fractions");
    auto list = listNode.Elements();
    root.RejectUnknownFields();
    if (!list)
        return;
    if (list->empty())
        listNode.Report("must list at least one fraction");
    std::map<std::string, std::string, std::less<>> ids;
    for (const auto& node : *list) {
        if (!node.ExpectObject())
            continue;
        bool ok = true;
        auto id = ReadId(node.Field("id"), "fraction id", ids);
        if (id)
            _declaredFractions.insert(*id);
        auto guid = ReadGuid(node.Field("guid"));
        FractionConfig::Fields fields;
        Take(node.Field("name").AsName(), fields.Name, ok);
        Take(node.Field("unlockLandIcon").AsName(), fields.UnlockLandIcon, ok);
        Take(node.Field("unlockPopUpIcon").AsName(), fields.UnlockPopUpIcon, ok);
        Take(node.Field("problemIcon").AsName(), fields.ProblemIcon, ok);
        Take(node.Field("problemAnimation").AsName(), fields.ProblemAnimation, ok);
        Take(node.Field("skinCarName").AsName(), fields.SkinCarName, ok);
        node.RejectUnknownFields();
        if (ok && id && guid)
            _database.Fractions.push_back({*id, std::make_shared<const FractionConfig>(*guid, std::move(fields))});
    }
}

void Loader::LoadAbilities(const json& document)
{
    JsonNode root(document, ContentLoader::AbilitiesFile, _errors);
    if (!root.ExpectObject())
        return;
    CheckVersion(root);
    auto config = root.Field("abilityDescriptions");
    root.RejectUnknownFields();
    if (!config.ExpectObject())
        return;
    auto guid = ReadGuid(config.Field("guid"));
    auto list = config.Field("datas").Elements();
    config.RejectUnknownFields();
    if (!list)
        return;
    bool ok = true;
    std::vector<AbilityDescriptionConfig::Data> datas;
    std::map<AbilitiesName, std::string> described;
    for (const auto& node : *list) {
        if (!node.ExpectObject()) {
            ok = false;
            continue;
        }
        AbilityDescriptionConfig::Data data;
        auto nameNode = node.Field("name");
        if (auto name = nameNode.AsName()) {
            if (auto ability = ParseAbilitiesName(*name)) {
                data.Name = *ability;
                auto [other, inserted] = described.emplace(*ability, nameNode.Path());
                if (!inserted) {
                    nameNode.Report(fmt::format("ability '{}' is already described at {} (only the first record is used)", *name,
                                                other->second));
                    ok = false;
                }
            } else {
                nameNode.Report(fmt::format("unknown ability '{}'", *name));
                ok = false;
            }
        } else {
            ok = false;
        }
        for (auto [key, target] : {std::pair{"stringFormat", &data.StringFormat},
                                   std::pair{"descriptionStringFormat", &data.DescriptionStringFormat}}) {
            auto formatNode = node.Field(key);
            auto format = formatNode.AsName();
            if (!format) {
                ok = false;
                continue;
            }
            if (auto problem = AbilityDescriptionConfig::FindFormatProblem(*format)) {
                formatNode.Report(*problem);
                ok = false;
                continue;
            }
            *target = std::move(*format);
        }
        node.RejectUnknownFields();
        datas.push_back(std::move(data));
    }
    if (ok && guid)
        _database.AbilityDescriptions = std::make_shared<const AbilityDescriptionConfig>(*guid, std::move(datas));
}

// --- stations.json ----------------------------------------------------------------------------------

std::optional<StationBalanceData> Loader::ReadBalance(const JsonNode& node)
{
    if (!node.ExpectObject())
        return std::nullopt;
    bool ok = true;
    StationBalanceData::Fields fields;
    Take(ReadNonNegative(node.Field("buyPrice")), fields.BuyPrice, ok);
    Take(ReadNonNegative(node.Field("baseRevenue")), fields.BaseRevenue, ok);
    Take(ReadPositiveFloat(node.Field("coefficientRevenue")), fields.CoefficientRevenue, ok);
    Take(ReadNonNegative(node.Field("baseUpgradePrice")), fields.BaseUpgradePrice, ok);
    Take(ReadPositiveFloat(node.Field("coefficientUpgradePrice")), fields.CoefficientUpgradePrice, ok);
    Take(ReadNonNegativeFloat(node.Field("recycleTime")), fields.RecycleTime, ok);
    Take(ReadNonNegativeFloat(node.Field("recycleTimeReduce")), fields.RecycleTimeReduce, ok);
    Take(ReadNonNegativeFloat(node.Field("loadingTime")), fields.LoadingTime, ok);
    node.RejectUnknownFields();
    if (!ok)
        return std::nullopt;
    return StationBalanceData(fields);
}

std::optional<std::vector<StarDataContainer>> Loader::ReadStars(const JsonNode& node)
{
    std::vector<StarDataContainer> stars;
    if (!node.Present())
        return stars;
    auto list = node.Elements();
    if (!list)
        return std::nullopt;
    bool ok = true;
    for (const auto& star : *list) {
        if (!star.ExpectObject()) {
            ok = false;
            continue;
        }
        auto rewardsNode = star.Field("rewards");
        auto rewards = rewardsNode.Elements();
        star.RejectUnknownFields();
        if (!rewards) {
            ok = false;
            continue;
        }
        if (rewards->empty()) {
            rewardsNode.Report("a star must grant at least one reward");
            ok = false;
        }
        std::vector<std::shared_ptr<StarData>> rewardData;
        for (const auto& reward : *rewards) {
            if (!reward.ExpectObject()) {
                ok = false;
                continue;
            }
            auto guid = ReadGuid(reward.Field("guid"));
            auto typeNode = reward.Field("type");
            std::optional<StarRewardType> type;
            if (auto name = typeNode.AsName()) {
                type = ParseStarRewardType(*name);
                if (!type)
                    typeNode.Report(fmt::format("unknown reward type '{}' (expected Gem, StationSlot or x2Revenue)", *name));
            }
            auto iconNode = reward.Field("icon");
            std::optional<std::string> icon = iconNode.Present() ? iconNode.AsString() : std::string();
            auto countNode = reward.Field("count");
            std::optional<int> count = countNode.Present() ? ReadIntAtLeast(countNode, 1) : 1;
            reward.RejectUnknownFields();
            if (guid && type && icon && count)
                rewardData.push_back(std::make_shared<StarData>(*guid, *type, *icon, *count));
            else
                ok = false;
        }
        stars.emplace_back(std::move(rewardData));
    }
    if (!ok)
        return std::nullopt;
    return stars;
}

void Loader::LoadStations(const json& document)
{
    JsonNode root(document, ContentLoader::StationsFile, _errors);
    if (!root.ExpectObject())
        return;
    CheckVersion(root);
    auto listNode = root.Field("stations");
    auto list = listNode.Elements();
    root.RejectUnknownFields();
    if (!list)
        return;
    if (list->empty())
        listNode.Report("must list at least one station");
    std::map<std::string, std::string, std::less<>> ids;
    std::map<std::pair<std::string, int>, std::string> indices;
    for (const auto& node : *list) {
        if (!node.ExpectObject())
            continue;
        bool ok = true;
        auto id = ReadId(node.Field("id"), "station id", ids);
        if (id)
            _declaredStations.insert(*id);
        auto guid = ReadGuid(node.Field("guid"));

        StationData::Fields fields;
        auto fractionNode = node.Field("fraction");
        auto fractionId = fractionNode.AsName();
        if (fractionId) {
            fields.FractionConfig = _database.FindFraction(*fractionId);
            if (!fields.FractionConfig && !_declaredFractions.contains(*fractionId))
                fractionNode.Report(fmt::format("unknown fraction '{}'", *fractionId));
        }
        ok = ok && fields.FractionConfig;

        auto indexNode = node.Field("stationIndex");
        Take(indexNode.Present() ? ReadIntAtLeast(indexNode, 1) : 1, fields.StationIndex, ok);
        auto maxLevelNode = node.Field("maxLevel");
        Take(ReadIntAtLeast(maxLevelNode, 1), fields.MaxLevel, ok);
        auto coefficientNode = node.Field("problemAppearCoefficient");
        Take(coefficientNode.Present() ? ReadFloatAtLeast(coefficientNode, 1) : 1.0f, fields.ProblemAppearCoefficient, ok);

        auto balance = ReadBalance(node.Field("balance"));
        if (balance)
            fields.StationBalanceData = *balance;
        else
            ok = false;

        auto starsNode = node.Field("stars");
        Take(ReadStars(starsNode), fields.StarsData, ok);
        node.RejectUnknownFields();

        const int starCount = static_cast<int>(fields.StarsData.size());
        if (ok && starCount > fields.MaxLevel) {
            starsNode.Report(fmt::format("{} stars need a maximum level of at least {} (with fewer levels every star is earned at once)",
                                         starCount, starCount));
            ok = false;
        }
        if (ok && fractionId) {
            auto [other, inserted] = indices.emplace(std::pair{*fractionId, fields.StationIndex}, node.Path());
            if (!inserted) {
                (indexNode.Present() ? indexNode : node)
                    .Report(fmt::format("fraction '{}' already has a station with index {} ({})", *fractionId,
                                        fields.StationIndex, other->second));
                ok = false;
            }
        }
        if (ok && id && guid) {
            auto station = std::make_shared<StationData>(*guid, std::move(fields));
            station->Validate();
            _database.Stations.push_back({*id, std::move(station)});
        }
    }
}

// --- city.json ----------------------------------------------------------------------------------------

void Loader::ReadCar(const JsonNode& node, CityMap::CarData& car)
{
    if (!node.ExpectObject())
        return;
    Take(node.Field("template").AsName(), car.Template);
    Take(ReadPositiveFloat(node.Field("initialSpeed")), car.InitialSpeed);
    node.RejectUnknownFields();
}

void Loader::ReadCamera(const JsonNode& node, CityMap::CameraData& camera)
{
    if (!node.ExpectObject())
        return;
    Take(node.Field("previewStart").AsPosition(), camera.PreviewCameraStart);
    Take(node.Field("previewEnd").AsPosition(), camera.PreviewCameraEnd);
    Take(node.Field("travelCameraZ").AsFloat(), camera.TravelCameraZ);
    Take(node.Field("defaultWorldLimit").AsRect(), camera.DefaultWorldLimit);
    Take(node.Field("bigWorldLimit").AsRect(), camera.BigWorldLimit);
    auto world = node.Field("world");
    node.RejectUnknownFields();
    if (!world.ExpectObject())
        return;
    auto minNode = world.Field("minOrthographicSize");
    auto maxNode = world.Field("maxOrthographicSize");
    auto sizeNode = world.Field("orthographicSize");
    auto minimum = ReadPositiveFloat(minNode);
    auto maximum = ReadPositiveFloat(maxNode);
    auto size = ReadPositiveFloat(sizeNode);
    Take(world.Field("worldLimit").AsRect(), camera.WorldLimit);
    Take(world.Field("travelCameraPosition").AsPosition(), camera.TravelCameraPosition);
    world.RejectUnknownFields();
    if (minimum && maximum && *maximum < *minimum)
        maxNode.Report("must not be below minOrthographicSize");
    else if (minimum && maximum && size && (*size < *minimum || *size > *maximum))
        sizeNode.Report("must lie between minOrthographicSize and maxOrthographicSize");
    if (minimum && maximum && size) {
        camera.MinOrthographicSize = *minimum;
        camera.MaxOrthographicSize = *maximum;
        camera.OrthographicSize = *size;
    }
}

std::optional<std::size_t> Loader::ResolvePlacedStation(const JsonNode& node, const std::string& id) const
{
    if (auto placed = _placedStations.find(id); placed != _placedStations.end())
        return placed->second;
    if (_declaredStations.contains(id))
        node.Report(fmt::format("station '{}' has no station place in this city", id));
    else
        node.Report(fmt::format("unknown station '{}'", id));
    return std::nullopt;
}

void Loader::ReadArea(const JsonNode& node)
{
    if (!node.ExpectObject())
        return;
    CityMap& city = _database.City;
    const std::size_t index = city.AreaPlacements.size();
    CityMap::AreaPlacementData area;
    auto id = ReadId(node.Field("id"), "area placement id", _areaIds);
    auto guid = ReadGuid(node.Field("guid"));
    Take(ReadNonNegative(node.Field("cost")), area.Cost);
    Take(node.Field("lockedIcon").AsName(), area.LockedIcon);
    Take(node.Field("unlockedIcon").AsName(), area.UnlockedIcon);
    Take(node.Field("cameraLimit").AsRect(), area.CameraLimit);
    Take(node.Field("position").AsPosition(), area.Position);

    auto goNode = node.Field("stationPlaceToGo");
    if (auto station = goNode.AsName())
        _resolvers.push_back([this, goNode, station = *station, index] {
            if (auto zone = ResolvePlacedStation(goNode, station))
                _database.City.AreaPlacements[index].StationPlaceToGo = *zone;
        });
    if (auto required = node.Field("requiredStationPlaces").Elements())
        for (const auto& entry : *required)
            if (auto station = entry.AsName())
                _resolvers.push_back([this, entry, station = *station, index] {
                    if (auto zone = ResolvePlacedStation(entry, station))
                        _database.City.AreaPlacements[index].RequiredStationPlaces.push_back(*zone);
                });
    node.RejectUnknownFields();
    // Kept even when incomplete, so that zones referring to it do not report it as unknown too; the
    // load fails anyway once anything was reported.
    if (id) {
        area.Id = *id;
        area.Guid = guid.value_or(kit::GUID());
        area.Data = std::make_shared<const AreaPlacementUnlockData>(
            area.Guid, AreaPlacementUnlockData::Fields{area.Cost, area.LockedIcon, area.UnlockedIcon, area.CameraLimit});
        _areaIndex.emplace(*id, index);
        city.AreaPlacements.push_back(std::move(area));
    }
}

void Loader::ReadStationPlace(const JsonNode& node, std::size_t zoneIndex)
{
    if (!node.ExpectObject())
        return;
    CityMap::StationPlaceData& place = _database.City.Zones[zoneIndex].StationPlace;

    auto stationNode = node.Field("station");
    if (auto stationId = stationNode.AsName()) {
        place.StationId = *stationId;
        place.StationData = _database.FindStation(*stationId);
        if (!place.StationData && !_declaredStations.contains(*stationId))
            stationNode.Report(fmt::format("unknown station '{}'", *stationId));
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
        bool slotOk = true;
        auto typeNode = slotNode.Field("animationType");
        if (auto type = typeNode.AsName()) {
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
        if (road && slotOk)
            _resolvers.push_back([this, roadNode, name = *road, zoneIndex, s] {
                auto found = _segmentIndex.find(name);
                if (found == _segmentIndex.end()) {
                    roadNode.Report(fmt::format("unknown road segment '{}'", name));
                    return;
                }
                _database.City.Zones[zoneIndex].StationPlace.StationSlotItem[s].ConnectedRoadSegment = found->second;
            });
        slotNode.RejectUnknownFields();
        place.StationSlotItem.push_back(slot);
    }

    if (place.StationData) {
        int reachable = 1;
        for (const auto& star : place.StationData->StarsData())
            for (const auto& reward : star.StarsData())
                if (reward->RewardType() == StarRewardType::StationSlot)
                    reachable += reward->RewardCount();
        if (!slots->empty() && static_cast<int>(slots->size()) < reachable)
            slotsNode.Report(fmt::format("the station can have up to {} slots (one plus its slot rewards) but only {} {} placed",
                                         reachable, slots->size(), slots->size() == 1 ? "is" : "are"));
    }
}

void Loader::ReadZone(const JsonNode& node, std::size_t index)
{
    CityMap& city = _database.City;
    city.Zones.emplace_back();
    if (!node.ExpectObject())
        return;
    {
        CityMap::ZoneData& zone = city.Zones[index];
        if (auto name = ReadId(node.Field("name"), "zone name", _zoneNames)) {
            zone.ZoneName = *name;
            _zoneIndex.emplace(*name, index);
        }
        auto startNode = node.Field("unlockedByStart");
        if (startNode.Present())
            Take(startNode.AsBool(), zone.IsUnlockedByStart);

        auto prerequisiteNode = node.Field("prerequisite");
        if (prerequisiteNode.Present()) {
            if (auto name = prerequisiteNode.AsName()) {
                _resolvers.push_back([this, prerequisiteNode, name = *name, index] {
                    auto found = _zoneIndex.find(name);
                    if (found == _zoneIndex.end())
                        prerequisiteNode.Report(fmt::format("unknown zone '{}'", name));
                    else if (found->second == index)
                        prerequisiteNode.Report("a zone cannot be its own prerequisite");
                    else if (found->second > index)
                        prerequisiteNode.Report(fmt::format("prerequisite zone '{}' must come before this zone in the list", name));
                    else {
                        _database.City.Zones[index].PrerequisiteZone = found->second;
                        return;
                    }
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
                    if (found == _areaIndex.end())
                        areaNode.Report(fmt::format("unknown area placement '{}'", name));
                    else
                        _database.City.Zones[index].UnlockAreaPlacement = found->second;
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
            if (!segmentNode.ExpectObject())
                continue;
            CityMap::RoadSegmentData segment;
            segment.Zone = index;
            auto id = ReadId(segmentNode.Field("id"), "road segment id", _segmentIds);
            Take(segmentNode.Field("position").AsPosition(), segment.Position);
            const std::size_t segmentIndex = city.RoadSegments.size();
            if (auto neighbours = segmentNode.Field("neighbors").Elements())
                for (const auto& neighbourNode : *neighbours)
                    if (auto name = neighbourNode.AsName())
                        _resolvers.push_back([this, neighbourNode, name = *name, segmentIndex] {
                            auto found = _segmentIndex.find(name);
                            auto& links = _database.City.RoadSegments[segmentIndex].Neighbors;
                            if (found == _segmentIndex.end())
                                neighbourNode.Report(fmt::format("unknown road segment '{}'", name));
                            else if (found->second == segmentIndex)
                                neighbourNode.Report("a segment cannot lead to itself");
                            else if (std::find(links.begin(), links.end(), found->second) != links.end())
                                neighbourNode.Report(fmt::format("'{}' is listed twice", name));
                            else
                                links.push_back(found->second);
                        });
            segmentNode.RejectUnknownFields();
            if (id) {
                segment.Id = *id;
                _segmentIndex.emplace(*id, segmentIndex);
                city.Zones[index].RoadSegments.push_back(segmentIndex);
                city.RoadSegments.push_back(std::move(segment));
            }
        }
    }

    ReadStationPlace(node.Field("stationPlace"), index);

    if (auto locations = node.Field("locations").Elements()) {
        for (const auto& locationNode : *locations) {
            if (!locationNode.ExpectObject())
                continue;
            CityMap::LocationData location;
            bool locationOk = true;
            Take(ReadId(locationNode.Field("id"), "location id", _locationIds), location.Id, locationOk);
            Take(locationNode.Field("position").AsPosition(), location.Position, locationOk);
            Take(locationNode.Field("carStopPoint").AsPosition(), location.CarStopPoint, locationOk);
            auto durationNode = locationNode.Field("problemDuration");
            if (durationNode.Present())
                Take(ReadPositiveFloat(durationNode), location.ProblemDuration, locationOk);
            locationNode.RejectUnknownFields();
            if (!locationOk)
                _brokenLocations.emplace(index, city.Zones[index].Locations.size());
            // Kept in any case so that location indices match the file for later messages.
            city.Zones[index].Locations.push_back(std::move(location));
        }
    }
    node.RejectUnknownFields();
}

std::vector<bool> Loader::OpenZones(std::size_t zone) const
{
    const auto& zones = _database.City.Zones;
    std::vector<bool> open(zones.size(), false);
    auto openChain = [&](std::size_t start) {
        for (std::optional<std::size_t> current = start; current && !open[*current]; current = zones[*current].PrerequisiteZone)
            open[*current] = true;
    };
    openChain(zone);
    for (std::size_t z = 0; z < zones.size(); ++z)
        if (zones[z].IsUnlockedByStart)
            openChain(z);
    return open;
}

bool Loader::ChainResolved(std::size_t zone) const
{
    const auto& zones = _database.City.Zones;
    for (std::optional<std::size_t> current = zone; current; current = zones[*current].PrerequisiteZone)
        if (_brokenPrerequisites.contains(*current))
            return false;
    return true;
}

void Loader::CheckStopPoints()
{
    const CityMap& city = _database.City;
    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const auto& zone = city.Zones[z];
        for (std::size_t s = 0; s < zone.StationPlace.StationSlotItem.size(); ++s) {
            const auto& slot = zone.StationPlace.StationSlotItem[s];
            if (slot.ConnectedRoadSegment >= city.RoadSegments.size())
                continue;
            const auto& road = city.RoadSegments[slot.ConnectedRoadSegment];
            const float distance = engine::Vec3::Distance(slot.CarStopPoint, road.Position);
            if (distance > ContentLoader::MaxSlotRoadDistance)
                _errors.Add(ContentLoader::CityFile, SlotPath(z, s) + ".road",
                            fmt::format("road segment '{}' is {:.2f} away from the car stop point (at most {})", road.Id, distance,
                                        ContentLoader::MaxSlotRoadDistance));
        }
        if (!ChainResolved(z))
            continue;
        const OpenRoads roads(city, OpenZones(z));
        for (std::size_t l = 0; l < zone.Locations.size(); ++l) {
            const auto& location = zone.Locations[l];
            if (_brokenLocations.contains({z, l}))
                continue;
            const std::string path = LocationPath(z, l) + ".carStopPoint";
            if (roads.Empty()) {
                _errors.Add(ContentLoader::CityFile, path, "not on a road: no road segment in this zone or the zones it needs first");
                continue;
            }
            auto [nearest, distance] = roads.Nearest(location.CarStopPoint);
            if (distance > ContentLoader::RoadTolerance)
                _errors.Add(ContentLoader::CityFile, path,
                            fmt::format("not on a road: the nearest segment of this zone or the zones it needs first, '{}', is {:.2f} away",
                                        city.RoadSegments[nearest].Id, distance));
        }
    }
}

void Loader::CheckReachability()
{
    const CityMap& city = _database.City;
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
                const auto from = roads.Nearest(slots[s].CarStopPoint).first;
                const auto outbound = roads.ReachableFrom(from);
                const auto inbound = roads.Reaching(slots[s].ConnectedRoadSegment, predecessors);
                for (std::size_t target = 0; target < city.Zones.size(); ++target) {
                    if (!openZones[target])
                        continue;
                    const auto& zone = city.Zones[target];
                    std::vector<std::string> unreachable;
                    std::vector<std::string> noWayBack;
                    for (std::size_t l = 0; l < zone.Locations.size(); ++l) {
                        const auto to = targets[target][l];
                        if (outbound[to] && inbound[to])
                            continue;
                        if (!reported.insert({home, s, target, l}).second)
                            continue;
                        (outbound[to] ? noWayBack : unreachable).push_back(zone.Locations[l].Id);
                    }
                    if (!unreachable.empty())
                        _errors.Add(ContentLoader::CityFile, SlotPath(home, s),
                                    fmt::format("no route from road segment '{}' (nearest the car stop point) to {} {} of zone '{}'",
                                                city.RoadSegments[from].Id, unreachable.size() == 1 ? "location" : "locations",
                                                QuotedList(unreachable), zone.ZoneName));
                    if (!noWayBack.empty())
                        _errors.Add(ContentLoader::CityFile, SlotPath(home, s),
                                    fmt::format("no route back to its road segment '{}' from {} {} of zone '{}'",
                                                city.RoadSegments[slots[s].ConnectedRoadSegment].Id,
                                                noWayBack.size() == 1 ? "location" : "locations", QuotedList(noWayBack),
                                                zone.ZoneName));
                }
            }
        }
    }
}

void Loader::CheckCityAfterResolving()
{
    const CityMap& city = _database.City;
    bool anyStart = false;
    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const auto& zone = city.Zones[z];
        anyStart = anyStart || zone.IsUnlockedByStart;
        if (zone.UnlockAreaPlacement && !zone.PrerequisiteZone && !_brokenPrerequisites.contains(z))
            _errors.Add(ContentLoader::CityFile, ZonePath(z) + ".unlockAreaPlacement",
                        "has no effect on a zone without a prerequisite zone, which is always accessible");
    }
    if (!city.Zones.empty() && !anyStart)
        _errors.Add(ContentLoader::CityFile, "zones", "no zone is unlocked by start");
    CheckAreaRequirements();
    CheckStopPoints();
}

void Loader::CheckAreaRequirements()
{
    // A required station that stands behind its own area can never reach its maximum level before
    // the area is bought, so the area (and everything after it) could never be opened.
    const CityMap& city = _database.City;
    for (std::size_t a = 0; a < city.AreaPlacements.size(); ++a) {
        std::vector<bool> behind(city.Zones.size(), false);
        for (std::size_t z = 0; z < city.Zones.size(); ++z) {
            const auto& zone = city.Zones[z];
            // Prerequisites point at earlier zones, so one pass in zone order follows every chain.
            behind[z] = zone.UnlockAreaPlacement == a
                || (zone.PrerequisiteZone && *zone.PrerequisiteZone < z && behind[*zone.PrerequisiteZone]);
        }
        const auto& required = city.AreaPlacements[a].RequiredStationPlaces;
        for (std::size_t r = 0; r < required.size(); ++r)
            if (required[r] < behind.size() && behind[required[r]])
                _errors.Add(ContentLoader::CityFile, fmt::format("areaPlacements[{}].requiredStationPlaces[{}]", a, r),
                            fmt::format("station '{}' stands behind this area placement and could never reach its "
                                        "maximum level before the area is bought",
                                        city.Zones[required[r]].StationPlace.StationId));
    }
}

void Loader::LoadCity(const json& document)
{
    JsonNode root(document, ContentLoader::CityFile, _errors);
    if (!root.ExpectObject())
        return;
    const std::size_t errorsBefore = _errors.Count();
    CheckVersion(root);
    ReadCar(root.Field("car"), _database.City.Car);
    ReadCamera(root.Field("camera"), _database.City.Camera);
    if (auto areas = root.Field("areaPlacements").Elements())
        for (const auto& area : *areas)
            ReadArea(area);
    auto zonesNode = root.Field("zones");
    if (auto zones = zonesNode.Elements()) {
        if (zones->empty())
            zonesNode.Report("must list at least one zone");
        for (std::size_t z = 0; z < zones->size(); ++z)
            ReadZone((*zones)[z], z);
    }
    root.RejectUnknownFields();

    for (const auto& resolve : _resolvers)
        resolve();
    _resolvers.clear();
    CheckCityAfterResolving();
    if (_errors.Count() == errorsBefore)
        CheckReachability();
}

void Loader::LoadTasks(const json& document)
{
    TaskContentLoader::Load(JsonNode(document, ContentLoader::TasksFile, _errors), _database,
                            [this](const JsonNode& node) { return ReadGuid(node); }, _declaredFractions);
}

void Loader::LoadUpgrades(const json& document)
{
    std::set<std::string, std::less<>> zones;
    for (const auto& [name, path] : _zoneNames)
        zones.insert(name);
    UpgradesContentLoader::Load(document, {.Database = _database,
                                           .Errors = _errors,
                                           .ReadGuid = [this](const JsonNode& node) { return ReadGuid(node); },
                                           .DeclaredFractions = _declaredFractions,
                                           .DeclaredZones = zones});
}

} // namespace

LoadResult ContentLoader::LoadFolder(const std::filesystem::path& folder)
{
    return LoadFolder(folder, [](const std::filesystem::path& path, std::string* error) { return engine::ReadFile(path, error); });
}

LoadResult ContentLoader::LoadFolder(const std::filesystem::path& folder, const FileReader& readFile)
{
    LoadResult result;
    ContentTexts texts;
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 6> files = {{
        {FractionsFile, &texts.Fractions},
        {AbilitiesFile, &texts.Abilities},
        {StationsFile, &texts.Stations},
        {CityFile, &texts.City},
        {TasksFile, &texts.Tasks},
        {UpgradesFile, &texts.Upgrades},
    }};
    for (const auto& [name, text] : files) {
        std::string error;
        *text = readFile(folder / name, &error);
        if (!*text)
            result.Errors.push_back(fmt::format("{}: {}", name, error.empty() ? "cannot be read" : error));
    }
    if (!result.Errors.empty())
        return result;
    // The media files may be left out of a folder; one that is there must be readable.
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 2> media = {{
        {MediaContentLoader::AudioFile, &texts.Audio},
        {MediaContentLoader::VideosFile, &texts.Videos},
    }};
    for (const auto& [name, text] : media) {
        std::error_code exists;
        if (!std::filesystem::exists(folder / name, exists))
            continue;
        std::string error;
        *text = readFile(folder / name, &error);
        if (!*text)
            result.Errors.push_back(fmt::format("{}: {}", name, error.empty() ? "cannot be read" : error));
    }
    if (!result.Errors.empty())
        return result;
    return Parse(texts);
}

LoadResult ContentLoader::Parse(const ContentTexts& texts)
{
    LoadResult result;
    ContentErrors errors;
    try {
        auto fractions = ParseDocument(FractionsFile, texts.Fractions, errors);
        auto abilities = ParseDocument(AbilitiesFile, texts.Abilities, errors);
        auto stations = ParseDocument(StationsFile, texts.Stations, errors);
        auto city = ParseDocument(CityFile, texts.City, errors);
        auto tasks = ParseDocument(TasksFile, texts.Tasks, errors);
        auto upgrades = ParseDocument(UpgradesFile, texts.Upgrades, errors);
        auto audio = texts.Audio ? ParseDocument(MediaContentLoader::AudioFile, texts.Audio, errors) : std::nullopt;
        auto videos = texts.Videos ? ParseDocument(MediaContentLoader::VideosFile, texts.Videos, errors) : std::nullopt;
        // Later files refer to earlier ones; with a file unreadable, every reference into it would
        // be reported as well and bury the one line that matters.
        if (!errors.Empty()) {
            result.Errors = errors.Take();
            return result;
        }
        Loader loader(errors);
        loader.LoadFractions(*fractions);
        loader.LoadAbilities(*abilities);
        loader.LoadStations(*stations);
        loader.LoadCity(*city);
        loader.LoadTasks(*tasks);
        loader.LoadUpgrades(*upgrades);
        ContentDatabase database = loader.TakeDatabase();
        MediaContentLoader::Load(audio ? &*audio : nullptr, videos ? &*videos : nullptr, database, errors);
        if (errors.Empty())
            result.Database = std::move(database);
    } catch (const std::exception& e) {
        // Content must never take the game down with an exception; say what happened instead.
        errors.Add("content", "", fmt::format("internal error while loading: {}", e.what()));
    }
    result.Errors = errors.Take();
    return result;
}

} // namespace civic::game
