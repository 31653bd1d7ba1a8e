#pragma once

#include "game/content/ContentDatabase.hpp"
#include "game/content/ContentErrors.hpp"
#include "kit/GUID.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace civic::game {

class JsonNode;

/// Reads upgrades.json: the upgrades for sale (each of one kind with its effect) and the zones'
/// catalogues of offers. It runs after the fractions, stations and city are read, since upgrades
/// name fractions and station indices and catalogues name zones.
///
/// Beyond the fields and types: the kind is one of the four (CarsSpeedMultiplier,
/// ProblemSolvingTime, DetectProblemFaster, RevenueIncrease), effect values are positive, a speed
/// upgrade names a fraction that has a station of its index, prices are not negative, every
/// reference resolves (upgrade, fraction, zone), a zone uses one catalogue at most, an offer's zone
/// uses the catalogue that lists it (or the offer would never be sold), and no upgrade is offered
/// twice (offers of one upgrade would share one bought flag).
class UpgradesContentLoader {
public:
    static constexpr std::string_view File = "upgrades.json";

    struct Context {
        ContentDatabase& Database;
        ContentErrors& Errors;
        /// Reads a GUID and claims it across every file.
        std::function<std::optional<kit::GUID>(const JsonNode&)> ReadGuid;
        /// Ids written in fractions.json, also of fractions that failed to load (references to
        /// those are not reported again).
        const std::set<std::string, std::less<>>& DeclaredFractions;
        /// Zone names written in city.json, likewise.
        const std::set<std::string, std::less<>>& DeclaredZones;
    };

    static void Load(const nlohmann::json& document, const Context& context);
};

} // namespace civic::game
