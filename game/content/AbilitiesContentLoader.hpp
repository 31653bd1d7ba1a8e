#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads abilities.json, the texts that describe each ability, into the database. Checked beyond the
/// fields and their types: every name is a known ability described once, and every format is one
/// the description config can fill.
class AbilitiesContentLoader {
public:
    static constexpr std::string_view File = "abilities.json";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
