/*
 * Turns each entry of the list into a shared, constant config in the database, and keeps the
 * record of declared ids in step with what failed. An entry is stored only when its id, GUID and
 * other fields could all be read.
 */
#include "game/content/FractionsContentLoader.hpp"

#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

namespace civic::game {

void FractionsContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    auto list = JsonNode(document, File, context.Errors).VersionedList("fractions", "fraction");
    // With no entries to compare against, every fraction id counts as declared from here on.
    if (!list || list->empty()) {
        context.DeclaredFractions.MarkUnreadable();
        return;
    }
    for (const auto& node : *list) {
        if (!node.ExpectObject()) {
            context.DeclaredFractions.MarkIdUnreadable();
            continue;
        }
        bool ok = true;
        // Declared before the other fields are judged, so an entry that fails on an icon still has
        // a known id.
        auto id = context.DeclaredFractions.Read(node.Field("id"), "fraction id");
        auto guid = context.ReadGuid(node.Field("guid"));
        FractionConfig::Fields fields;
        Take(node.Field("name").AsName(), fields.Name, ok);
        Take(node.Field("unlockLandIcon").AsName(), fields.UnlockLandIcon, ok);
        Take(node.Field("unlockPopUpIcon").AsName(), fields.UnlockPopUpIcon, ok);
        Take(node.Field("problemIcon").AsName(), fields.ProblemIcon, ok);
        Take(node.Field("problemAnimation").AsName(), fields.ProblemAnimation, ok);
        Take(node.Field("skinCarName").AsName(), fields.SkinCarName, ok);
        // Comes after the last `Field` call, since a field not yet asked for would be reported as
        // unknown.
        node.RejectUnknownFields();
        if (ok && id && guid)
            context.Database.Fractions.push_back({*id, std::make_shared<const FractionConfig>(*guid, std::move(fields))});
        else
            context.DeclaredFractions.MarkBroken();
    }
}

} // namespace civic::game
