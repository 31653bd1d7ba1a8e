#include "engine/JsonText.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace civic::engine {

std::optional<std::size_t> JsonText::FindTooDeep(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > limit)
                return i;
            break;
        case ']':
        case '}': --depth; break;
        default: break;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string& error)
{
    if (auto at = FindTooDeep(text)) {
        const std::string_view before = text.substr(0, *at);
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
        const std::size_t column = lineStart == std::string_view::npos ? *at + 1 : *at - lineStart;
        error = fmt::format("line {}, column {}: arrays and objects nested deeper than {} levels", line, column,
                            MaxDepth);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // nlohmann writes "[json.exception.parse_error.101] parse error at line 3, column 5: reason"; the
        // position and reason are what a reader needs.
        std::string_view message = e.what();
        constexpr std::string_view Marker = "parse error at ";
        if (auto at = message.find(Marker); at != std::string_view::npos)
            message.remove_prefix(at + Marker.size());
        else if (auto bracket = message.find("] "); bracket != std::string_view::npos)
            message.remove_prefix(bracket + 2);
        error = std::string(message);
        return std::nullopt;
    }
}

} // namespace civic::engine
