#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads stations.json, each station's balance and stars, into the database once the fractions are
/// read; declares every station id written. Checked beyond the fields and their types: ids are
/// unique and GUIDs unique across every file, the fraction is known; prices and times are not
/// negative, coefficients are positive, station index, problem coefficient, levels and reward counts
/// are at least 1, no fraction has two stations of one index, a station has no more stars than
/// levels, and every upgrade changes something the panel shows (StationUpgradeCheck).
class StationsContentLoader {
public:
    static constexpr std::string_view File = "stations.json";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
