#pragma once

#include "game/content/ContentDatabase.hpp"
#include "kit/GUID.hpp"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace civic::game {

class JsonNode;

/// Reads tasks.json, the task chain, into the database once the fractions, stations and city are
/// loaded. Every problem is reported in the content error format and leaves the chain out.
///
/// Checked beyond the fields and their types: task ids and GUIDs are unique (GUIDs across every
/// file); the kind is BuyStationPlace, UpgradeStationPlace or ResolveProblem; the fraction is
/// known; the reward is not negative and the target at least 1; the station index (≥ 1, default 1)
/// names a station of the fraction that stands in the city, since "Go" leads there; buy and upgrade
/// tasks name the fraction's first station in zone order, the one the gameplay manager reports on;
/// an upgrade task's target level is within that station's levels.
class TaskContentLoader {
public:
    static constexpr std::string_view DefaultRewardIcon = "icon_gem";

    /// Reads a GUID and claims it across all files; nothing when it was reported.
    using GuidReader = std::function<std::optional<kit::GUID>(const JsonNode&)>;

    /// `declaredFractions` holds every fraction id written in fractions.json, also of entries that
    /// failed to load, so a reference to a broken one is not reported again as unknown.
    static void Load(const JsonNode& root, ContentDatabase& database, const GuidReader& readGuid,
                     const std::set<std::string, std::less<>>& declaredFractions);
};

} // namespace civic::game
