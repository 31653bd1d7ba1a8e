#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string_view>

namespace civic::game {

class ContentErrors;
struct ContentDatabase;

/// Reads tutorial.json (what the mayor shows in each tutorial step) into the database's tutorial.
/// The document may be absent (null): the tutorial then has no words. Problems go to `errors` in
/// the content error format; nothing throws.
///
/// Checked: exactly one picture per step, in step order; each names its art and has a speech that is
/// not empty and no longer than MaxSpeechLength characters, so that it fits the bubble in two lines.
class TutorialContentLoader {
public:
    static constexpr std::string_view File = "tutorial.json";
    static constexpr std::size_t MaxSpeechLength = 80;

    static void Load(const nlohmann::json* document, ContentDatabase& database, ContentErrors& errors);
};

} // namespace civic::game
