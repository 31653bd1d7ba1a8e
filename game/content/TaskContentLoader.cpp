/*
 * Turns the task chain document into typed task objects and stores them as one container in the
 * database. The entry point checks the root and the chain object, then hands each list element to
 * a single reader that remembers the ids seen so far and the stations placed in the city. An
 * entry's fields are all read before the entry is judged, so one run reports as many problems as
 * it can. A single rejected entry keeps the whole chain out. Fractions, stations and city have to
 * be in the context beforehand, because the reader takes its view of the placed stations when it
 * is constructed.
 */
#include "game/content/TaskContentLoader.hpp"

#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"
#include "game/tasks/BuyStationPlaceTaskData.hpp"
#include "game/tasks/ResolveProblemTaskData.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/tasks/UpgradeStationPlaceTaskData.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

enum class TaskKind { BuyStationPlace, UpgradeStationPlace, ResolveProblem };

// The match is exact, including case. An empty result lets the caller report the bad name at its
// own node.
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
    // These are borrowed pointers: the zones own the stations, so the city must stay unchanged
    // while the list is in use.
    std::vector<const StationData*> stations;
    for (const auto& zone : database.City.Zones)
        if (zone.StationPlace.StationData)
            stations.push_back(zone.StationPlace.StationData.get());
    return stations;
}

// Decides whether a station missing from the placed ones may be reported as an error. Without a
// readable zone list, a complete set of stations and a station in every zone, the one a task names
// may be among those that failed to load.
bool PlacedStationsKnown(const ContentLoadContext& context)
{
    const auto& zones = context.Database.City.Zones;
    return context.DeclaredZones.Readable() && context.DeclaredStations.Complete()
        && std::ranges::all_of(zones, [](const auto& zone) { return zone.StationPlace.StationData != nullptr; });
}

class TaskReader {
public:
    explicit TaskReader(ContentLoadContext& context)
        : _c(context), _placed(PlacedStations(context.Database)), _placedKnown(PlacedStationsKnown(context))
    {
    }

    std::shared_ptr<const TaskData> Read(const JsonNode& node)
    {
        if (!node.ExpectObject())
            return nullptr;
        // Collects the failures of the plain fields. The GUID, kind and fraction are judged by
        // being empty instead, so reading goes on past a bad field and the later ones are still
        // checked.
        bool ok = true;
        if (!node.Field("id").AsUniqueName("task id", _ids))
            ok = false;
        auto guid = _c.ReadGuid(node.Field("guid"));

        std::optional<TaskKind> kind;
        auto kindNode = node.Field("kind");
        if (auto name = kindNode.AsName()) {
            kind = ParseKind(*name);
            if (!kind)
                kindNode.Report(fmt::format(
                    "unknown task kind '{}' (expected BuyStationPlace, UpgradeStationPlace or ResolveProblem)", *name));
        }

        TaskData::Fields fields;
        Take(node.Field("name").AsName(), fields.Name, ok);
        Take(node.Field("reward").AsNonNegativeInt(), fields.Reward, ok);
        // Only an absent icon gets the default. One that is present but wrong is an error and does
        // not fall back.
        auto iconNode = node.Field("rewardIcon");
        if (!iconNode.Present())
            fields.RewardIcon = std::string(TaskContentLoader::DefaultRewardIcon);
        else
            Take(iconNode.AsName(), fields.RewardIcon, ok);
        auto maxNode = node.Field("maxAmount");
        Take(maxNode.AsIntAtLeast(1), fields.MaxAmount, ok);
        // The tutorial flag and the station index are optional too: when absent, the value that
        // Fields starts with stays.
        auto tutorialNode = node.Field("hasTutorial");
        if (tutorialNode.Present())
            Take(tutorialNode.AsBool(), fields.HasTutorial, ok);
        auto indexNode = node.Field("stationIndex");
        if (indexNode.Present())
            Take(indexNode.AsIntAtLeast(1), fields.StationIndex, ok);

        std::shared_ptr<const FractionConfig> fraction;
        auto fractionNode = node.Field("fraction");
        auto fractionId = fractionNode.AsName();
        if (fractionId) {
            // A fraction that was declared but failed to load is not reported again here. The
            // pointer stays null, which still drops the task below.
            fraction = _c.Database.FindFraction(*fractionId);
            if (!fraction && !_c.DeclaredFractions.Covers(*fractionId))
                fractionNode.Report(fmt::format("unknown fraction '{}'", *fractionId));
        }
        // Takes no list of names, so it has to follow the last Field call of this entry.
        node.RejectUnknownFields();
        // Must come before the station check, which dereferences the kind, the fraction id and the
        // fraction.
        if (!ok || !guid || !kind || !fraction)
            return nullptr;
        // Without a stationIndex field the default index is what gets checked, and a complaint
        // then points at the task itself because there is no field to point at.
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
        // Each enumerator returns above, so this only closes the function for the compiler.
        return nullptr;
    }

private:
    // Finds, in one pass over the placed stations, the fraction's first station in zone order and
    // the one with the wanted index, then applies the rules of the kind. If a fraction's stations
    // stand in the order index 2, index 1, then a buy task for index 1 is refused because the
    // first is index 2, while a ResolveProblem task for index 1 passes.
    bool CheckStation(TaskKind kind, const std::string& fractionId, const FractionConfig* fraction,
                      const TaskData::Fields& fields, const JsonNode& indexNode, const JsonNode& maxNode,
                      const JsonNode& tutorialNode) const
    {
        const StationData* named = nullptr;
        const StationData* first = nullptr;
        for (const StationData* station : _placed) {
            // Fractions are compared by address, so the stations and the task must refer to the
            // same loaded object.
            if (station->FractionConfig().get() != fraction)
                continue;
            if (!first)
                first = station;
            if (!named && station->StationIndex() == fields.StationIndex)
                named = station;
        }
        // The task is dropped either way, but the message appears only when the station is surely
        // absent.
        if (!named) {
            if (_placedKnown)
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
        // The target may equal the maximum: with a maximum level of 5, a target of 5 passes and 6
        // is reported. Buy tasks have no such upper bound here.
        if (kind == TaskKind::UpgradeStationPlace && fields.MaxAmount > named->MaxLevel()) {
            maxNode.Report(fmt::format("target level {} is above the station's maximum level {}", fields.MaxAmount,
                                       named->MaxLevel()));
            return false;
        }
        return true;
    }

    ContentLoadContext& _c;
    std::vector<const StationData*> _placed;
    /// Every zone's station loaded, so a station the placed ones lack is truly not in the city (and
    /// not a broken entry or file, reported already).
    bool _placedKnown;
    // Shared by all entries of the chain, since one reader reads the whole list; that is how a
    // repeated id is noticed.
    JsonNode::SeenIds _ids;
};

} // namespace

void TaskContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    JsonNode root(document, File, context.Errors);
    if (!root.ExpectContentRoot())
        return;
    auto chain = root.Field("taskChain");
    root.RejectUnknownFields();
    if (!chain.ExpectObject())
        return;
    auto guid = context.ReadGuid(chain.Field("guid"));
    auto list = chain.Field("tasks").Elements();
    // Done before the list is tested, so stray fields are reported even when the list is unusable.
    chain.RejectUnknownFields();
    if (!list)
        return;
    TaskReader reader(context);
    bool ok = true;
    std::vector<std::shared_ptr<const TaskData>> tasks;
    // A failed entry does not stop the loop; the entries after it are still read for their own
    // errors.
    for (const auto& node : *list) {
        if (auto task = reader.Read(node))
            tasks.push_back(std::move(task));
        else
            ok = false;
    }
    // The database's chain is replaced only when the GUID and every task are good, so a partly
    // read chain is never stored.
    if (ok && guid)
        context.Database.Tasks = std::make_shared<const TaskDataContainer>(*guid, std::move(tasks));
}

} // namespace civic::game
