#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads crates.json, the crate board. Checked beyond the fields and their types: the board needs the
/// hidden-objects event (its kinds are the board's templates); every crate releases at least one kind,
/// each a kind of hiddenobjects.json (one with a template), listed once, with a count of 1 or more;
/// no crate releases more copies than the board has spawn points; the camera's sizes are in order.
class CratesContentLoader {
public:
    static constexpr std::string_view File = "crates.json";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
