#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads fractions.json, the city services, into the database; declares every fraction id written,
/// so that later files can tell a broken fraction from an unknown one. Checked beyond the fields and
/// their types: there is at least one fraction, ids are unique and GUIDs unique across every file.
class FractionsContentLoader {
public:
    static constexpr std::string_view File = "fractions.json";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
