#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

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
    static constexpr std::string_view File = "tasks.json";
    static constexpr std::string_view DefaultRewardIcon = "icon_gem";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
