/*
 * Reads the card types first and then the cards a new player starts with, which refer to those
 * types by id. Unlike a config stored as a whole, entries are kept one by one: a faulty card or
 * start-up card is reported and left out while the others go into the database. The curve readers
 * are shared by price and ability, which have the same shape apart from the number type of the
 * target and the ability's extra name.
 */
#include "game/content/CardsContentLoader.hpp"

#include "game/cards/CardConfig.hpp"
#include "game/cards/CardHolder.hpp"
#include "game/cards/CardsInventory.hpp"
#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>

namespace civic::game {
namespace {

std::optional<CalculationMethod> ReadMethod(const JsonNode& node)
{
    // The spelling must match exactly, case included. An empty result stands for both a node that
    // is no name and a name that is not known.
    auto name = node.AsName();
    if (!name)
        return std::nullopt;
    if (*name == "Coefficient")
        return CalculationMethod::Coefficient;
    if (*name == "Linear")
        return CalculationMethod::Linear;
    node.Report(fmt::format("unknown calculation method '{}' (expected Coefficient or Linear)", *name));
    return std::nullopt;
}

/// The curve's method and its two numbers; a growing curve needs a factor above 0.
template <class Curve>
bool ReadCurve(const JsonNode& node, Curve& curve)
{
    // Unknown fields are left for the caller to reject, because the ability node has a name field
    // that this function does not ask for.
    if (!node.ExpectObject())
        return false;
    bool ok = true;
    Take(ReadMethod(node.Field("method")), curve.Method, ok);
    auto target = node.Field("targetValue");
    auto second = node.Field("secondValue");
    // The two curve types may store the target as a double or as a float, so the reader is picked
    // at compile time to match the field.
    if constexpr (std::is_same_v<decltype(curve.TargetValue), double>)
        Take(target.AsNonNegative(), curve.TargetValue, ok);
    else
        Take(target.AsNonNegativeFloat(), curve.TargetValue, ok);
    // The stricter check applies only once the method and target were read well, so a misspelt
    // method does not also bring a complaint about the factor. For example, a secondValue of 0 is
    // refused for Coefficient but passes for Linear, where a negative step is accepted too.
    if (ok && curve.Method == CalculationMethod::Coefficient)
        Take(second.AsPositiveFloat(), curve.SecondValue, ok);
    else
        Take(second.AsFloat(), curve.SecondValue, ok);
    return ok;
}

} // namespace

void CardsContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    JsonNode root(document, File, context.Errors);
    if (!root.ExpectObject())
        return;
    root.CheckVersion();
    auto cards = root.Field("cards").Elements();
    auto startup = root.Field("startupCards").Elements();
    root.RejectUnknownFields();

    JsonNode::SeenIds ids;
    // Holds the ids as written, filled in before the rest of the card is checked. It lets the
    // start-up list tell a card that failed to load from one that does not exist.
    std::set<std::string, std::less<>> declared;
    if (cards) {
        for (const auto& node : *cards) {
            if (!node.ExpectObject())
                continue;
            bool ok = true;
            auto id = node.Field("id").AsUniqueName("card id", ids);
            if (id)
                declared.insert(*id);
            auto guid = context.ReadGuid(node.Field("guid"));
            CardConfig::Fields fields;
            Take(node.Field("name").AsName(), fields.Name, ok);
            Take(node.Field("icon").AsName(), fields.Icon, ok);
            Take(node.Field("unlockPrice").AsNonNegativeInt(), fields.UnlockPrice, ok);
            auto priceNode = node.Field("price");
            // The call stands to the left of && so that it runs even when ok is already false;
            // turned round, an earlier fault would hide those of the curve.
            ok = ReadCurve(priceNode, fields.Price) && ok;
            priceNode.RejectUnknownFields();
            auto abilityNode = node.Field("ability");
            ok = ReadCurve(abilityNode, fields.Ability) && ok;
            if (abilityNode.ExpectObject()) {
                auto nameNode = abilityNode.Field("name");
                if (auto name = nameNode.AsName()) {
                    auto ability = ParseAbilitiesName(*name);
                    // None is a value of the enum but gives a card nothing to do, so it is refused
                    // like an unknown name.
                    if (!ability || *ability == AbilitiesName::None) {
                        nameNode.Report(fmt::format("unknown ability '{}'", *name));
                        ok = false;
                    } else {
                        fields.Ability.Ability = *ability;
                    }
                } else {
                    ok = false;
                }
                abilityNode.RejectUnknownFields();
            }
            node.RejectUnknownFields();
            if (ok && id && guid)
                context.Database.Cards.push_back({*id, std::make_shared<const CardConfig>(*guid, std::move(fields))});
        }
    }

    // The start-up cards have to come after the loop above, because FindCard searches the cards it
    // has just stored.
    if (!startup)
        return;
    std::map<std::string, std::string, std::less<>> holderIds;
    for (const auto& node : *startup) {
        if (!node.ExpectObject())
            continue;
        bool ok = true;
        CardHolder holder;
        auto cardNode = node.Field("card");
        if (auto card = cardNode.AsName()) {
            holder.Config = context.Database.FindCard(*card);
            if (!holder.Config) {
                // A card that failed to load was reported where it is written.
                if (!declared.contains(*card))
                    cardNode.Report(fmt::format("unknown card '{}'", *card));
                ok = false;
            }
        } else {
            ok = false;
        }
        auto idNode = node.Field("holderId");
        if (auto id = idNode.AsName()) {
            // The form is checked before the id enters the map, so a malformed id is reported as
            // malformed each time and not as a duplicate.
            if (!CardsInventory::IsCardId(*id)) {
                idNode.Report(fmt::format("malformed holder id '{}' (expected 32 lowercase hexadecimal digits)", *id));
                ok = false;
            } else if (auto [other, inserted] = holderIds.emplace(*id, idNode.Path()); !inserted) {
                idNode.Report(fmt::format("duplicate holder id '{}' (also at {})", *id, other->second));
                ok = false;
            } else {
                holder.ID = *id;
            }
        } else {
            ok = false;
        }
        Take(node.Field("level").AsNonNegativeInt(), holder.Level, ok);
        node.RejectUnknownFields();
        // Config and ID are both set whenever ok is still true here, as each branch that leaves
        // one unset clears it.
        if (ok)
            context.Database.StartupCards.push_back(std::move(holder));
    }
}

} // namespace civic::game
