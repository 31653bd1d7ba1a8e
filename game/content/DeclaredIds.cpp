/*
 * Records an id with the path where it was first written. An unreadable id makes every reference
 * count as covered, while a repeat is only reported.
 */
#include "game/content/DeclaredIds.hpp"

#include "game/content/JsonNode.hpp"

namespace civic::game {

std::optional<std::string> DeclaredIds::Read(const JsonNode& node, std::string_view kind)
{
    auto id = node.AsName();
    if (!id) {
        _idUnreadable = true;
        return std::nullopt;
    }
    auto [other, inserted] = _ids.emplace(*id, node.Path());
    if (!inserted) {
        node.ReportDuplicate(kind, *id, other->second);
        return std::nullopt;
    }
    return id;
}

} // namespace civic::game
