#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads cards.json, the card types of the vaults and the collection of a new player. Checked beyond
/// the fields and their types: every card names a known ability (not None) and a curve the level
/// calculation takes (a known method; a growing curve's factor above 0), prices are not negative,
/// every start-up card names a card of the file with an identifier of 32 lowercase hexadecimal digits
/// used once, at a level of 0 or more.
class CardsContentLoader {
public:
    static constexpr std::string_view File = "cards.json";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
