/*
 * Gathers the event's timings and kinds into one design, then measures the city's hiding places
 * against the number of kinds. The design reaches the database whole or not at all: one failed
 * timing or kind leaves what is stored there untouched. The city has to be in the database first,
 * since its zones are counted here. Too few places are reported against the city's file and do not
 * keep the design from being stored.
 */
#include "game/content/HiddenObjectsContentLoader.hpp"

#include "game/content/CityContentLoader.hpp"
#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>

namespace civic::game {
namespace {

/// The hiding places of zone `index` and of every zone before it in its prerequisite chain, plus the
/// zones open from the start.
int PlacesOpenWith(const CityMap& city, std::size_t index)
{
    std::vector<bool> counted(city.Zones.size(), false);
    for (std::size_t z = 0; z < city.Zones.size(); ++z)
        counted[z] = city.Zones[z].IsUnlockedByStart;
    // Stops at a zone already counted, which also ends the walk on a chain that loops. With 8
    // places in zone 0, open from the start, 6 in zone 1 behind it and 7 in zone 2 behind that,
    // index 2 gives 21.
    for (std::optional<std::size_t> at = index; at && !counted[*at]; at = city.Zones[*at].PrerequisiteZone)
        counted[*at] = true;
    int places = 0;
    for (std::size_t z = 0; z < city.Zones.size(); ++z)
        if (counted[z])
            places += static_cast<int>(city.Zones[z].HiddenObjectLocation.size());
    return places;
}

void CheckHidingPlaces(const CityMap& city, int kinds, ContentErrors& errors)
{
    // Capped at what a board draws, so kinds beyond the cap do not raise the number of places
    // needed.
    const int oneZone = HiddenObjectsContentLoader::PlacesForThreeCopies(std::min(kinds, HiddenObjectsEvent::OneZoneKinds));
    const int moreZones =
        HiddenObjectsContentLoader::PlacesForThreeCopies(std::min(kinds, HiddenObjectsEvent::ManyZonesKinds));
    int startPlaces = 0;
    bool anyStart = false;
    for (const auto& zone : city.Zones)
        if (zone.IsUnlockedByStart) {
            startPlaces += static_cast<int>(zone.HiddenObjectLocation.size());
            anyStart = true;
        }
    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const auto& zone = city.Zones[z];
        const std::string path = fmt::format("zones[{}].hiddenObjectLocations", z);
        if (zone.IsUnlockedByStart) {
            // The start zones are judged on their pooled places, so a shortfall is reported at the
            // path of each of them.
            if (startPlaces < oneZone)
                errors.Add(CityContentLoader::File, path,
                           fmt::format("the zones open from the start hold {} hiding places; the hidden-objects "
                                       "tutorial needs at least {} (a kind placed three times among {})",
                                       startPlaces, oneZone, std::min(kinds, HiddenObjectsEvent::OneZoneKinds)));
            continue;
        }
        const int open = PlacesOpenWith(city, z);
        if (anyStart && open < moreZones)
            errors.Add(CityContentLoader::File, path,
                       fmt::format("with this zone and the zones before it open there are {} hiding places; a board "
                                   "over them needs at least {} (a kind placed three times among {})",
                                   open, moreZones, std::min(kinds, HiddenObjectsEvent::ManyZonesKinds)));
    }
}

} // namespace

// Two copies of every kind fill 2 × kinds places, so one more place forces a third copy: 10 kinds
// take 20 places in pairs, and the 21st repeats one of them again.
int HiddenObjectsContentLoader::PlacesForThreeCopies(int kinds) { return 2 * kinds + 1; }

void HiddenObjectsContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    const JsonNode root(document, File, context.Errors);
    if (!root.ExpectObject())
        return;
    HiddenObjectsDesign design;
    bool ok = true;
    // Before the list: reading it also rejects the root's fields not asked for yet.
    Take(root.Field("eventInterval").AsPositiveFloat(), design.EventInterval, ok);
    Take(root.Field("eventDuration").AsPositiveFloat(), design.EventDuration, ok);
    Take(root.Field("firstEventDelay").AsNonNegativeFloat(), design.FirstEventDelay, ok);
    auto list = root.VersionedList("kinds", "kind");
    if (!list)
        return;

    JsonNode::SeenIds names;
    for (const auto& node : *list) {
        if (!node.ExpectObject()) {
            ok = false;
            continue;
        }
        HiddenObjectsDesign::Kind kind;
        bool kindOk = true;
        // The name is recorded before it is parsed, so a repeated unknown name is reported as a
        // duplicate the second time.
        if (auto name = node.Field("name").AsUniqueName("hidden-object kind", names)) {
            auto parsed = ParseHiddenObjectName(*name);
            if (!parsed || *parsed == HiddenObjectName::None) {
                node.Field("name").Report(fmt::format("'{}' is not a hidden-object kind", *name));
                kindOk = false;
            } else {
                kind.Name = *parsed;
            }
        } else {
            kindOk = false;
        }
        Take(node.Field("art").AsName(), kind.Art, kindOk);
        Take(node.Field("title").AsName(), kind.Title, kindOk);
        node.RejectUnknownFields();
        if (kindOk)
            design.Kinds.push_back(std::move(kind));
        // A bad kind spoils the design, but the loop goes on so that later kinds are checked too.
        ok = ok && kindOk;
    }
    // Dropped kinds would make the count too low, and with it the places asked of the city.
    if (!ok)
        return;
    CheckHidingPlaces(context.Database.City, static_cast<int>(design.Kinds.size()), context.Errors);
    context.Database.HiddenObjects = std::move(design);
}

} // namespace civic::game
