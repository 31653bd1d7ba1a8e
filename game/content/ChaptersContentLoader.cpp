/*
 * Reads the chapters, their rewards and the chest into one book, which reaches the database whole
 * or not at all. A reader object holds the book while its methods fill it part by part; each
 * method returns whether its part was sound, and Read combines the answers. Parts are read even
 * after an earlier one failed, so that a single run reports as many faults as it can.
 */
#include "game/content/ChaptersContentLoader.hpp"

#include "game/chapters/SceneUpgradeBook.hpp"
#include "game/content/ContentLoadContext.hpp"
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace civic::game {
namespace {

// Accepts the exact spellings only; other names are reported here and give an empty result, which
// makes the reward fail.
std::optional<SceneUpgradeBook::RewardName> ReadRewardName(const JsonNode& node)
{
    auto name = node.AsName();
    if (!name)
        return std::nullopt;
    if (*name == "Money")
        return SceneUpgradeBook::RewardName::Money;
    if (*name == "Gem")
        return SceneUpgradeBook::RewardName::Gem;
    node.Report(fmt::format("unknown reward '{}' (expected Money or Gem)", *name));
    return std::nullopt;
}

// These names form a separate set from the reward names above: a chest entry cannot be Money, nor
// a chapter reward Hint.
std::optional<Chest::ItemName> ReadItemName(const JsonNode& node)
{
    auto name = node.AsName();
    if (!name)
        return std::nullopt;
    if (*name == "Crystals")
        return Chest::ItemName::Crystals;
    if (*name == "Hint")
        return Chest::ItemName::Hint;
    if (*name == "Magnet")
        return Chest::ItemName::Magnet;
    node.Report(fmt::format("unknown chest item '{}' (expected Crystals, Hint or Magnet)", *name));
    return std::nullopt;
}

// Meant for a single Read: the book gathers entries as it goes and is moved away at the end. The
// context is held by reference and has to outlive the reader.
class ChaptersReader {
public:
    explicit ChaptersReader(ContentLoadContext& context) : _c(context) {}

    void Read(const JsonNode& root)
    {
        if (!root.ExpectObject())
            return;
        root.CheckVersion();
        bool ok = true;
        Take(root.Field("pictureSize").AsSize(), _book.PictureSize, ok);
        // Must be read before the chapters, since ReadChapter measures each element list against
        // it.
        Take(root.Field("chestClaimSteps").AsIntAtLeast(1), _book.ChestClaimSteps, ok);
        auto chapters = root.Field("chapters").Elements();
        auto rewards = root.Field("rewards").Elements();
        auto chest = root.Field("chest");
        root.RejectUnknownFields();
        if (chapters) {
            if (chapters->empty()) {
                root.Field("chapters").Report("must list at least one chapter");
                ok = false;
            }
            // Shared by all chapters, so a chapter id has to be unique in the whole file.
            JsonNode::SeenIds ids;
            for (const auto& node : *chapters)
                ok = ReadChapter(node, ids) && ok;
        } else {
            ok = false;
        }
        if (rewards)
            for (const auto& node : *rewards)
                ok = ReadReward(node) && ok;
        else
            ok = false;
        ok = ReadChest(chest) && ok;
        if (ok)
            _c.Database.Chapters = std::move(_book);
    }

private:
    bool ReadChapter(const JsonNode& node, JsonNode::SeenIds& ids)
    {
        if (!node.ExpectObject())
            return false;
        bool ok = true;
        SceneUpgradeBook::Chapter chapter;
        Take(node.Field("id").AsUniqueName("chapter id", ids), chapter.Id, ok);
        Take(node.Field("title").AsName(), chapter.Title, ok);
        Take(node.Field("description").AsName(), chapter.Description, ok);
        Take(node.Field("picture").AsName(), chapter.Picture, ok);
        // The node is kept beside its elements so that the complaints about their number can point
        // at the list itself.
        auto elementsNode = node.Field("elements");
        auto elements = elementsNode.Elements();
        node.RejectUnknownFields();
        if (!elements)
            return false;
        if (elements->empty()) {
            elementsNode.Report("must list at least one element");
            ok = false;
        } else if (static_cast<int>(elements->size()) > _book.ChestClaimSteps) {
            elementsNode.Report(fmt::format("{} elements, but the chest-claim widget holds {} stars",
                                            elements->size(), _book.ChestClaimSteps));
            ok = false;
        }
        // Starts empty for each chapter, so two chapters may use the same element id but one
        // chapter may not use it twice.
        JsonNode::SeenIds elementIds;
        for (const auto& elementNode : *elements) {
            if (!elementNode.ExpectObject()) {
                ok = false;
                continue;
            }
            SceneUpgradeBook::Element element;
            Take(elementNode.Field("id").AsUniqueName("element id", elementIds), element.Id, ok);
            Take(elementNode.Field("picture").AsName(), element.Picture, ok);
            if (auto position = elementNode.Field("position").AsPosition())
                element.Position = {position->x, position->y};
            else
                ok = false;
            Take(elementNode.Field("size").AsSize(), element.Size, ok);
            Take(elementNode.Field("price").AsIntAtLeast(1), element.Price, ok);
            elementNode.RejectUnknownFields();
            chapter.Elements.push_back(std::move(element));
        }
        // Faulty chapters are added too; the false result keeps the whole book out of the
        // database.
        _book.Chapters.push_back(std::move(chapter));
        return ok;
    }

    bool ReadReward(const JsonNode& node)
    {
        if (!node.ExpectObject())
            return false;
        bool ok = true;
        SceneUpgradeBook::Reward reward;
        Take(ReadRewardName(node.Field("name")), reward.Name, ok);
        Take(node.Field("icon").AsName(), reward.Icon, ok);
        Take(node.Field("count").AsIntAtLeast(1), reward.Count, ok);
        node.RejectUnknownFields();
        // Nothing here requires reward names to differ, so several entries may share one.
        _book.Rewards.push_back(std::move(reward));
        return ok;
    }

    bool ReadChest(const JsonNode& chest)
    {
        if (!chest.ExpectObject())
            return false;
        auto listNode = chest.Field("rewards");
        auto list = listNode.Elements();
        chest.RejectUnknownFields();
        if (!list)
            return false;
        bool ok = true;
        for (const auto& node : *list) {
            if (!node.ExpectObject()) {
                ok = false;
                continue;
            }
            Chest::RewardData reward;
            Take(ReadItemName(node.Field("name")), reward.Name, ok);
            Take(node.Field("icon").AsName(), reward.Sprite, ok);
            Take(node.Field("count").AsIntAtLeast(1), reward.Count, ok);
            node.RejectUnknownFields();
            _book.ChestRewards.push_back(std::move(reward));
        }
        // Each of the three items must appear at least once, and repeats are allowed. The search
        // runs only while ok holds, because an entry that failed to read might be the one that
        // seems to be missing. It also means that just the first gap is reported: a list with only
        // Crystals names Hint and not Magnet.
        for (auto [name, text] : {std::pair{Chest::ItemName::Crystals, "Crystals"}, std::pair{Chest::ItemName::Hint, "Hint"},
                                  std::pair{Chest::ItemName::Magnet, "Magnet"}}) {
            const auto& rewards = _book.ChestRewards;
            if (ok && std::none_of(rewards.begin(), rewards.end(), [&](const auto& r) { return r.Name == name; })) {
                listNode.Report(fmt::format("the chest must list a {} reward", text));
                ok = false;
            }
        }
        return ok;
    }

    ContentLoadContext& _c;
    SceneUpgradeBook _book;
};

} // namespace

void ChaptersContentLoader::Load(const nlohmann::json& document, ContentLoadContext& context)
{
    // The reader is a temporary, so each load starts with a fresh book and a failed one leaves
    // nothing behind.
    ChaptersReader(context).Read(JsonNode(document, File, context.Errors));
}

} // namespace civic::game
