#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads hiddenobjects.json, the hidden-objects event's timings and kinds, into the database. Checked
/// beyond the fields and their types: the interval and duration are positive, the first wait not
/// negative; there is at least one kind, each a known HiddenObjectName other than None, named once,
/// with a picture. It runs after the city, whose hiding places it checks against the kinds: the zones
/// unlocked by start must hold enough of them for the tutorial board (a kind placed three times among
/// the kinds one zone draws, 2 × kinds + 1), and every other zone with its prerequisite chain enough
/// for one over the kinds more zones draw.
class HiddenObjectsContentLoader {
public:
    static constexpr std::string_view File = "hiddenobjects.json";
    static void Load(const nlohmann::json& document, ContentLoadContext& context);
    /// The hiding places a board over zones drawing `kinds` kinds needs so that one kind lands three
    /// times.
    static int PlacesForThreeCopies(int kinds);
};

} // namespace civic::game
