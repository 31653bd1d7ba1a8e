#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads chapters.json, the scene-upgrade book: the chapters with their pictures and priced elements,
/// what the first unlocks of a chapter pay, and the chest of the seventh star. Checked beyond the
/// fields and their types: at least one chapter; every chapter has at least one element and no more
/// than the chest-claim widget has steps (the widget would index past its steps); element ids are
/// unique within their chapter, prices at least 1 star; rewards are Money or Gem with a count of 1 or
/// more; the chest lists Crystals and both of Hint and Magnet (its draw picks one of the two).
class ChaptersContentLoader {
public:
    static constexpr std::string_view File = "chapters.json";

    static void Load(const nlohmann::json& document, ContentLoadContext& context);
};

} // namespace civic::game
