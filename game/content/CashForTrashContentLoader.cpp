/*
 * Builds the pick game's design in a local object and moves it into the database only when every
 * check has passed. The rewards are read before the item pictures, because the number of items
 * required depends on the number of rewards. Reading goes on after most faults so that they are
 * reported together.
 */
#include "game/content/CashForTrashContentLoader.hpp"

#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace civic::game {

void CashForTrashContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    const JsonNode root(document, File, context.Errors);
    if (!root.ExpectObject())
        return;
    CashForTrashDesign design;
    bool ok = true;
    // Before the list: reading it also rejects the root's fields not asked for yet.
    const JsonNode itemsNode = root.Field("items");
    Take(root.Field("wrongIcon").AsName(), design.WrongIcon, ok);
    Take(root.Field("cooldown").AsNonNegativeFloat(), design.Cooldown, ok);
    Take(root.Field("firstCooldown").AsNonNegativeFloat(), design.FirstCooldown, ok);
    Take(root.Field("shakeDelay").AsNonNegativeFloat(), design.ShakeDelay, ok);
    Take(root.Field("continueCost").AsIntAtLeast(1), design.ContinueCost, ok);
    auto rewards = root.VersionedList("rewards", "reward");
    if (!rewards)
        return;
    JsonNode::SeenIds names;
    // Faulty rewards are still counted in the list, but ok is then false and the count checks
    // below stay silent.
    for (const auto& node : *rewards) {
        if (!node.ExpectObject()) {
            ok = false;
            continue;
        }
        CashForTrashDesign::Reward reward;
        if (auto name = node.Field("name").AsUniqueName("reward kind", names)) {
            if (auto parsed = ParseTrashCashRewardName(*name))
                reward.Name = *parsed;
            else {
                node.Field("name").Report(fmt::format("'{}' is not a reward kind (Cash, Gems or Stars)", *name));
                ok = false;
            }
        } else {
            ok = false;
        }
        Take(node.Field("icon").AsName(), reward.Icon, ok);
        node.RejectUnknownFields();
        design.Rewards.push_back(std::move(reward));
    }
    // Names are unique and limited to three kinds, so a count of 3 means that each is present.
    if (ok && design.Rewards.size() != 3)
        root.Field("rewards").Report(
            fmt::format("must name each of Cash, Gems and Stars once (found {})", design.Rewards.size()));

    if (auto items = itemsNode.Elements()) {
        for (const auto& item : *items)
            if (auto art = item.AsName())
                design.Items.push_back(*art);
            else
                ok = false;
        // With 3 rewards this asks for 4 items.
        if (ok && design.Items.size() != design.Rewards.size() + 1)
            itemsNode.Report(fmt::format("must list exactly {} items, one more than the reward kinds (found {})",
                                         design.Rewards.size() + 1, design.Items.size()));
    } else {
        ok = false;
    }
    // The sizes are tested again because the count reports above leave ok true. For example, 2
    // rewards with 3 items satisfy the item check, yet are stopped here.
    if (ok && design.Rewards.size() == 3 && design.Items.size() == 4)
        context.Database.CashForTrash = std::move(design);
}

} // namespace civic::game
