#include "game/content/TaskContentLoader.hpp"

#include "game/content/ContentLoader.hpp"
#include "game/content/JsonNode.hpp"
#include "game/tasks/BuyStationPlaceTaskData.hpp"
#include "game/tasks/ResolveProblemTaskData.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/tasks/UpgradeStationPlaceTaskData.hpp"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

enum class TaskKind { BuyStationPlace, UpgradeStationPlace, ResolveProblem };

std::optional<TaskKind> ParseKind(std::string_view name)
{
    if (name == "BuyStationPlace")
        return TaskKind::BuyStationPlace;
    if (name == "UpgradeStationPlace")
        return TaskKind::UpgradeStationPlace;
    if (name == "ResolveProblem")
        return TaskKind::ResolveProblem;
    return std::nullopt;
}

/// The stations of the city's zones in zone order.
std::vector<const StationData*> PlacedStations(const ContentDatabase& database)
{
    std::vector<const StationData*> stations;
    for (const auto& zone : database.City.Zones)
        if (zone.StationPlace.StationData)
            stations.push_back(zone.StationPlace.StationData.get());
    return stations;
}

class TaskReader {
public:
    TaskReader(ContentDatabase& database, const TaskContentLoader::GuidReader& readGuid,
               const std::set<std::string, std::less<>>& declaredFractions)
        : _database(database), _readGuid(readGuid), _declaredFractions(declaredFractions),
          _placed(PlacedStations(database))
    {
    }

    std::shared_ptr<const TaskData> Read(const JsonNode& node)
    {
        if (!node.ExpectObject())
            return nullptr;
        bool ok = true;
        auto idNode = node.Field("id");
        if (auto id = idNode.AsName()) {
            auto [other, inserted] = _ids.emplace(*id, idNode.Path());
            if (!inserted) {
                idNode.Report(fmt::format("duplicate task id '{}' (also at {})", *id, other->second));
                ok = false;
            }
        } else {
            ok = false;
        }
        auto guid = _readGuid(node.Field("guid"));

        std::optional<TaskKind> kind;
        auto kindNode = node.Field("kind");
        if (auto name = kindNode.AsName()) {
            kind = ParseKind(*name);
            if (!kind)
                kindNode.Report(fmt::format(
                    "unknown task kind '{}' (expected BuyStationPlace, UpgradeStationPlace or ResolveProblem)", *name));
        }

        TaskData::Fields fields;
        if (auto name = node.Field("name").AsName())
            fields.Name = std::move(*name);
        else
            ok = false;
        auto rewardNode = node.Field("reward");
        if (auto reward = rewardNode.AsInt(); reward && *reward >= 0)
            fields.Reward = *reward;
        else {
            if (reward)
                rewardNode.Report("must not be negative");
            ok = false;
        }
        auto iconNode = node.Field("rewardIcon");
        if (!iconNode.Present())
            fields.RewardIcon = std::string(TaskContentLoader::DefaultRewardIcon);
        else if (auto icon = iconNode.AsName())
            fields.RewardIcon = std::move(*icon);
        else
            ok = false;
        auto maxNode = node.Field("maxAmount");
        if (auto target = maxNode.AsInt(); target && *target >= 1)
            fields.MaxAmount = *target;
        else {
            if (target)
                maxNode.Report("must be at least 1");
            ok = false;
        }
        auto tutorialNode = node.Field("hasTutorial");
        if (tutorialNode.Present()) {
            if (auto tutorial = tutorialNode.AsBool())
                fields.HasTutorial = *tutorial;
            else
                ok = false;
        }
        auto indexNode = node.Field("stationIndex");
        if (indexNode.Present()) {
            if (auto index = indexNode.AsInt(); index && *index >= 1)
                fields.StationIndex = *index;
            else {
                if (index)
                    indexNode.Report("must be at least 1");
                ok = false;
            }
        }

        std::shared_ptr<const FractionConfig> fraction;
        auto fractionNode = node.Field("fraction");
        auto fractionId = fractionNode.AsName();
        if (fractionId) {
            fraction = _database.FindFraction(*fractionId);
            if (!fraction && !_declaredFractions.contains(*fractionId))
                fractionNode.Report(fmt::format("unknown fraction '{}'", *fractionId));
        }
        node.RejectUnknownFields();
        if (!ok || !guid || !kind || !fraction)
            return nullptr;
        if (!CheckStation(*kind, *fractionId, fraction.get(), fields, indexNode.Present() ? indexNode : node, maxNode,
                          tutorialNode))
            return nullptr;

        switch (*kind) {
        case TaskKind::BuyStationPlace:
            return std::make_shared<BuyStationPlaceTaskData>(*guid, std::move(fields), std::move(fraction));
        case TaskKind::UpgradeStationPlace:
            return std::make_shared<UpgradeStationPlaceTaskData>(*guid, std::move(fields), std::move(fraction));
        case TaskKind::ResolveProblem:
            return std::make_shared<ResolveProblemTaskData>(*guid, std::move(fields), std::move(fraction));
        }
        return nullptr;
    }

private:
    bool CheckStation(TaskKind kind, const std::string& fractionId, const FractionConfig* fraction,
                      const TaskData::Fields& fields, const JsonNode& indexNode, const JsonNode& maxNode,
                      const JsonNode& tutorialNode) const
    {
        const StationData* named = nullptr;
        const StationData* first = nullptr;
        for (const StationData* station : _placed) {
            if (station->FractionConfig().get() != fraction)
                continue;
            if (!first)
                first = station;
            if (!named && station->StationIndex() == fields.StationIndex)
                named = station;
        }
        if (!named) {
            indexNode.Report(fmt::format("fraction '{}' has no station with index {} in the city", fractionId,
                                         fields.StationIndex));
            return false;
        }
        if (kind == TaskKind::ResolveProblem) {
            // Problems come up all over the city; such a task has no station to take the player to.
            if (fields.HasTutorial) {
                tutorialNode.Report("a ResolveProblem task has nowhere to go; hasTutorial must be false");
                return false;
            }
            return true;
        }
        // The gameplay manager answers for the first station of a fraction, so a task naming a later
        // one would count the wrong station.
        if (named != first) {
            indexNode.Report(fmt::format(
                "buy and upgrade tasks follow the first '{}' station of the city (index {}), not index {}", fractionId,
                first->StationIndex(), fields.StationIndex));
            return false;
        }
        if (kind == TaskKind::UpgradeStationPlace && fields.MaxAmount > named->MaxLevel()) {
            maxNode.Report(fmt::format("target level {} is above the station's maximum level {}", fields.MaxAmount,
                                       named->MaxLevel()));
            return false;
        }
        return true;
    }

    ContentDatabase& _database;
    const TaskContentLoader::GuidReader& _readGuid;
    const std::set<std::string, std::less<>>& _declaredFractions;
    std::vector<const StationData*> _placed;
    std::map<std::string, std::string, std::less<>> _ids;
};

} // namespace

void TaskContentLoader::Load(const JsonNode& root, ContentDatabase& database, const GuidReader& readGuid,
                             const std::set<std::string, std::less<>>& declaredFractions)
{
    if (!root.ExpectObject())
        return;
    auto version = root.Field("version");
    if (auto value = version.AsInt(); value && *value != ContentLoader::FormatVersion)
        version.Report(fmt::format("unsupported version {} (this game reads version {})", *value,
                                   ContentLoader::FormatVersion));
    auto chain = root.Field("taskChain");
    root.RejectUnknownFields();
    if (!chain.ExpectObject())
        return;
    auto guid = readGuid(chain.Field("guid"));
    auto list = chain.Field("tasks").Elements();
    chain.RejectUnknownFields();
    if (!list)
        return;
    TaskReader reader(database, readGuid, declaredFractions);
    bool ok = true;
    std::vector<std::shared_ptr<const TaskData>> tasks;
    for (const auto& node : *list) {
        if (auto task = reader.Read(node))
            tasks.push_back(std::move(task));
        else
            ok = false;
    }
    if (ok && guid)
        database.Tasks = std::make_shared<const TaskDataContainer>(*guid, std::move(tasks));
}

} // namespace civic::game
