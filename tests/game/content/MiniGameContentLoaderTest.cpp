/*
 * Checks the loading of cards, chapters and crates through ContentLoader. The shipped tables are
 * first loaded as they are and their counts and prices compared. After that, copies are broken one
 * entry at a time and the loader must refuse them with an exact message. Cards and chapters are
 * combined with a small fixture city and parsed from memory, while crates go through a folder load
 * whose file reader is replaced for that one file.
 */
#include "game/content/ContentLoader.hpp"

#include "engine/Files.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace civic::game {
namespace {

using nlohmann::json;

const std::filesystem::path Fixture = std::filesystem::path(CIVIC_TEST_FIXTURES) / "city";
const std::filesystem::path Content = CIVIC_CONTENT_DIR;

// An unreadable file becomes empty text without recording a failure here, so the trouble shows up
// later, when the text is parsed.
std::string Text(const std::filesystem::path& path) { return engine::ReadFile(path).value_or(""); }

/// The fixture city with the game's own cards and chapters, as documents a test can break.
struct Documents {
    // Member initialisers read and parse the files again for each new Documents, so a test can
    // change its copy freely.
    json Cards = json::parse(Text(Content / "cards.json"));
    json Chapters = json::parse(Text(Content / "chapters.json"));

    // Serialises the current state of both documents, so changes made before the call take effect.
    // The six fixture texts are placed by position, whereas cards and chapters are assigned by
    // name, which leaves the members in between at their defaults.
    LoadResult Load() const
    {
        ContentTexts texts{Text(Fixture / "fractions.json"), Text(Fixture / "abilities.json"),
                           Text(Fixture / "stations.json"),  Text(Fixture / "city.json"),
                           Text(Fixture / "tasks.json"),     Text(Fixture / "upgrades.json")};
        texts.Cards = Cards.dump();
        texts.Chapters = Chapters.dump();
        return ContentLoader::Parse(texts);
    }
};

TEST(MiniGameContentLoader, TheGamesCardsAndBookLoad)
{
    const LoadResult result = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    ASSERT_TRUE(result.Succeeded()) << (result.Errors.empty() ? "" : result.Errors.front());
    const ContentDatabase& content = *result.Database;
    // Fatal, because the entries are indexed right after; the same holds for the start-up cards
    // and the chapters.
    ASSERT_EQ(content.Cards.size(), 5u);
    EXPECT_EQ(content.Cards[0].Asset->UnlockPrice(), 10);
    EXPECT_DOUBLE_EQ(content.Cards[0].Asset->LevelPrice(2), 30);
    ASSERT_EQ(content.StartupCards.size(), 1u);
    // Compares pointers, not contents: the start-up card must refer to the very asset in the card
    // list.
    EXPECT_EQ(content.StartupCards[0].Config, content.Cards[0].Asset);
    EXPECT_EQ(content.StartupCards[0].Level, 1);
    ASSERT_TRUE(content.Chapters);
    ASSERT_EQ(content.Chapters->Chapters.size(), 3u);
    for (const auto& chapter : content.Chapters->Chapters) {
        ASSERT_EQ(chapter.Elements.size(), 7u) << chapter.Id;
        // Prices are added up per chapter, so they may move between the 7 elements as long as the
        // total stays at 17 stars.
        int stars = 0;
        for (const auto& element : chapter.Elements)
            stars += element.Price;
        EXPECT_EQ(stars, 17) << chapter.Id;
    }
    EXPECT_EQ(content.Chapters->Rewards.size(), 7u);
    EXPECT_EQ(content.Chapters->ChestRewards.size(), 3u);
}

TEST(MiniGameContentLoader, RefusesTablesTheGameWouldIndexPastOrCouldNotPay)
{
    const struct {
        const char* What;
        std::function<void(Documents&)> Apply;
        std::string Expected;
    } cases[] = {
        {"more elements than the widget's steps",
         [](auto& d) { d.Chapters["chapters"][1]["elements"].push_back(d.Chapters["chapters"][1]["elements"][0]); },
         "chapters.json: chapters[1].elements: 8 elements, but the chest-claim widget holds 7 stars"},
        {"a free element", [](auto& d) { d.Chapters["chapters"][0]["elements"][2]["price"] = 0; },
         "chapters.json: chapters[0].elements[2].price: must be at least 1"},
        {"a chapter without elements", [](auto& d) { d.Chapters["chapters"][2]["elements"] = json::array(); },
         "chapters.json: chapters[2].elements: must list at least one element"},
        {"an unknown reward", [](auto& d) { d.Chapters["rewards"][1]["name"] = "Stars"; },
         "chapters.json: rewards[1].name: unknown reward 'Stars' (expected Money or Gem)"},
        {"a chest without a magnet", [](auto& d) { d.Chapters["chest"]["rewards"].erase(2); },
         "chapters.json: chest.rewards: the chest must list a Magnet reward"},
        {"an unknown ability", [](auto& d) { d.Cards["cards"][3]["ability"]["name"] = "FlyingCars"; },
         "cards.json: cards[3].ability.name: unknown ability 'FlyingCars'"},
        {"a card without an ability", [](auto& d) { d.Cards["cards"][0]["ability"]["name"] = "None"; },
         "cards.json: cards[0].ability.name: unknown ability 'None'"},
        {"a curve that does not grow", [](auto& d) { d.Cards["cards"][1]["price"]["secondValue"] = 0; },
         "cards.json: cards[1].price.secondValue: must be positive"},
        {"a start-up card of no type", [](auto& d) { d.Cards["startupCards"][0]["card"] = "joker"; },
         "cards.json: startupCards[0].card: unknown card 'joker'"},
        {"a start-up holder twice",
         [](auto& d) { d.Cards["startupCards"].push_back(d.Cards["startupCards"][0]); },
         "cards.json: startupCards[1].holderId: duplicate holder id '" + Documents().Cards["startupCards"][0]["holderId"].get<std::string>()
             + "' (also at startupCards[0].holderId)"},
    };
    // The unbroken combination of fixture and shipped documents has to load first. Otherwise the
    // refusals below could come from the combination itself and not from the change.
    EXPECT_TRUE(Documents().Load().Succeeded());
    for (const auto& c : cases) {
        Documents documents;
        c.Apply(documents);
        const LoadResult result = documents.Load();
        EXPECT_FALSE(result.Succeeded()) << c.What;
        // Other errors may accompany the expected one. The message shows just the first of them,
        // and checks for an empty list before calling front().
        EXPECT_TRUE(std::ranges::find(result.Errors, c.Expected) != result.Errors.end())
            << c.What << ": expected " << c.Expected << (result.Errors.empty() ? "" : "\ngot " + result.Errors.front());
    }
}

TEST(MiniGameContentLoader, RefusesACrateTheBoardCouldNotFill)
{
    // Parsed once for all cases; the loop below changes a copy.
    const json crates = json::parse(Text(Content / "crates.json"));
    const struct {
        const char* What;
        std::function<void(json&)> Apply;
        std::string Expected;
    } cases[] = {
        {"more copies than spawn points", [](json& d) { d["crates"][0]["spawns"][0]["count"] = 60; },
         "crates.json: crates[0].spawns: 63 copies, but the board has 42 spawn points"},
        {"a kind without a template", [](json& d) { d["crates"][1]["spawns"][0]["kind"] = "None"; },
         "crates.json: crates[1].spawns[0].kind: unknown hidden-object kind 'None'"},
        {"a kind twice", [](json& d) { d["crates"][2]["spawns"][1]["kind"] = d["crates"][2]["spawns"][0]["kind"]; },
         "crates.json: crates[2].spawns[1].kind: kind 'Cat' is listed twice"},
        {"a crate releasing nothing", [](json& d) { d["crates"][3]["spawns"] = json::array(); },
         "crates.json: crates[3].spawns: must list at least one kind"},
    };
    for (const auto& c : cases) {
        json mutated = crates;
        c.Apply(mutated);
        // Stands in for the loader's file access: crates.json is answered from the changed copy
        // and other paths are read from disk, so the shipped file stays untouched. The lambda
        // captures by reference and is meant for use during this call.
        const LoadResult result = ContentLoader::LoadFolder(Content, [&](const std::filesystem::path& path, std::string* error) {
            if (path.filename() == "crates.json")
                return std::optional<std::string>(mutated.dump());
            return engine::ReadFile(path, error);
        });
        EXPECT_FALSE(result.Succeeded()) << c.What;
        EXPECT_TRUE(std::ranges::find(result.Errors, c.Expected) != result.Errors.end())
            << c.What << ": expected " << c.Expected << (result.Errors.empty() ? "" : "\ngot " + result.Errors.front());
    }
}

} // namespace
} // namespace civic::game
