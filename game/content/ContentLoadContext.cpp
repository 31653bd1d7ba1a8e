/*
 * Turns a JSON node's text into a GUID that no earlier node has claimed.
 */
#include "game/content/ContentLoadContext.hpp"

#include "game/content/JsonNode.hpp"

#include <fmt/format.h>

namespace civic::game {

std::optional<kit::GUID> ContentLoadContext::ReadGuid(const JsonNode& node)
{
    auto text = node.AsString();
    if (!text)
        return std::nullopt;
    if (!kit::GUID::IsValidGuidText(*text)) {
        node.Report(fmt::format("malformed GUID '{}' (expected 32 lowercase hexadecimal digits)", *text));
        return std::nullopt;
    }
    const std::string where = fmt::format("{}: {}", node.File(), node.Path());
    // `emplace` leaves an existing entry alone, so `owner` is then the first claim, and a third
    // use still names that first place.
    auto [owner, inserted] = _guidOwners.emplace(*text, where);
    if (!inserted) {
        node.Report(fmt::format("duplicate GUID '{}' (also at {})", *text, owner->second));
        return std::nullopt;
    }
    return kit::GUID(*text);
}

} // namespace civic::game
