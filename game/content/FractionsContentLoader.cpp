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
    if (!list)
        return;
    JsonNode::SeenIds ids;
    for (const auto& node : *list) {
        if (!node.ExpectObject())
            continue;
        bool ok = true;
        auto id = node.Field("id").AsUniqueName("fraction id", ids);
        if (id)
            context.DeclaredFractions.insert(*id);
        auto guid = context.ReadGuid(node.Field("guid"));
        FractionConfig::Fields fields;
        Take(node.Field("name").AsName(), fields.Name, ok);
        Take(node.Field("unlockLandIcon").AsName(), fields.UnlockLandIcon, ok);
        Take(node.Field("unlockPopUpIcon").AsName(), fields.UnlockPopUpIcon, ok);
        Take(node.Field("problemIcon").AsName(), fields.ProblemIcon, ok);
        Take(node.Field("problemAnimation").AsName(), fields.ProblemAnimation, ok);
        Take(node.Field("skinCarName").AsName(), fields.SkinCarName, ok);
        node.RejectUnknownFields();
        if (ok && id && guid)
            context.Database.Fractions.push_back({*id, std::make_shared<const FractionConfig>(*guid, std::move(fields))});
    }
}

} // namespace civic::game
