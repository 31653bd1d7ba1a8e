#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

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

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
