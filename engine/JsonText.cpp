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
    auto read = JsonReader::Read(text);
    if (!read.Document)
        error = read.Problems.empty() ? "unreadable" : read.Problems.front();
    return std::move(read.Document);
}

} // namespace civic::engine
