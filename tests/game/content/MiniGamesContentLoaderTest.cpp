/*
 * Breaks the default content one rule at a time and checks that the loader reports each break with
 * its file, its path and the exact wording. A Documents object holds the content files as editable
 * JSON trees; a case changes them, Load() turns them back into text for ContentLoader::Parse, and
 * the test searches the returned error lines. The other two tests use the unbroken content, once
 * whole and once with the two mini-game texts left out.
 */
#include "game/content/ContentLoader.hpp"

#include "engine/Files.hpp"
#include "game/content/HiddenObjectsContentLoader.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace civic::game {
namespace {

using nlohmann::json;

// The tests read the real content folder, so an edit to the content itself, such as one more kind,
// can fail them.
const std::filesystem::path Content = CIVIC_CONTENT_DIR;

// An unreadable file fails the test without ending it: "{}" takes its place so that json::parse
// still gets valid input. A file that is read but is not valid JSON makes json::parse throw
// instead.
json Read(const std::string& file)
{
    std::string error;
    auto text = engine::ReadFile(Content / file, &error);
    EXPECT_TRUE(text) << error;
    return json::parse(text.value_or("{}"));
}

/// The default content as documents, so that a test can break one thing of the mini-games.
struct Documents {
    json Fractions = Read("fractions.json");
    json Abilities = Read("abilities.json");
    json Stations = Read("stations.json");
    json City = Read("city.json");
    json Tasks = Read("tasks.json");
    json Upgrades = Read("upgrades.json");
    json HiddenObjects = Read("hiddenobjects.json");
    json CashForTrash = Read("cashfortrash.json");

    // Dumps the trees anew at each call, so whatever a case changed is what gets parsed. The first
    // six texts are passed by position and must keep this order; the two mini-game texts are set
    // by name afterwards.
    LoadResult Load() const
    {
        ContentTexts texts{Fractions.dump(), Abilities.dump(), Stations.dump(), City.dump(), Tasks.dump(),
                           Upgrades.dump()};
        texts.HiddenObjects = HiddenObjects.dump();
        texts.CashForTrash = CashForTrash.dump();
        return ContentLoader::Parse(texts);
    }
};

// Puts a line break before each entry, so the list starts on its own line after the message it is
// streamed to. No lines give an empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text;
}

TEST(MiniGamesContent, TheDefaultTablesLoad)
{
    const LoadResult result = Documents().Load();
    ASSERT_TRUE(result.Succeeded()) << Joined(result.Errors);
    const auto& hidden = *result.Database->HiddenObjects;
    EXPECT_EQ(hidden.Kinds.size(), 38u) << "every kind has its picture";
    EXPECT_GT(hidden.EventDuration, 0);
    const auto& trash = *result.Database->CashForTrash;
    EXPECT_EQ(trash.Rewards.size(), 3u);
    EXPECT_EQ(trash.Items.size(), 4u);
    EXPECT_EQ(trash.ContinueCost, 10);
    // The first zone alone must offer enough hiding places for a board of four kinds, which is 9
    // by the tutorial's error text below.
    EXPECT_GE(static_cast<int>(result.Database->City.Zones.front().HiddenObjectLocation.size()),
              HiddenObjectsContentLoader::PlacesForThreeCopies(4));
}

TEST(MiniGamesContent, EachProblemIsReportedWithItsFileAndPath)
{
    // The lambdas take auto&, which becomes Documents& when they are stored in apply. The expected
    // text is the whole error line, not a part of it.
    struct Case {
        const char* what;
        std::function<void(Documents&)> apply;
        std::string expected;
    };
    // The indices rely on the default content. Renaming kinds[5] to "Pizza" is a duplicate only
    // while kinds[0] is Pizza, and the reward cases need Gems at rewards[1].
    const std::vector<Case> cases = {
        {"unknown kind", [](auto& d) { d.HiddenObjects["kinds"][3]["name"] = "Unicorn"; },
         "hiddenobjects.json: kinds[3].name: 'Unicorn' is not a hidden-object kind"},
        {"no kind", [](auto& d) { d.HiddenObjects["kinds"][0]["name"] = "None"; },
         "hiddenobjects.json: kinds[0].name: 'None' is not a hidden-object kind"},
        {"kind twice", [](auto& d) { d.HiddenObjects["kinds"][5]["name"] = "Pizza"; },
         "hiddenobjects.json: kinds[5].name: duplicate hidden-object kind 'Pizza' (also at kinds[0].name)"},
        {"no duration", [](auto& d) { d.HiddenObjects["eventDuration"] = 0; },
         "hiddenobjects.json: eventDuration: must be positive"},
        {"misspelt field", [](auto& d) { d.HiddenObjects["eventIntreval"] = 5; },
         "hiddenobjects.json: eventIntreval: unknown field"},
        {"too few places for the lesson",
         [](auto& d) { d.City["zones"][0]["hiddenObjectLocations"] = json::array({{1, 1}, {2, 2}, {3, 3}, {4, 4}}); },
         "city.json: zones[0].hiddenObjectLocations: the zones open from the start hold 4 hiding places; the "
         "hidden-objects tutorial needs at least 9 (a kind placed three times among 4)"},
        {"too few places with the second zone",
         [](auto& d) {
             // Erasing the tenth place leaves 9 in the first zone, which still meets the
             // tutorial's minimum of 9. With the one place of the second zone the sum is 10, below
             // the 15 needed there, so the error belongs to zones[1].
             d.City["zones"][0]["hiddenObjectLocations"].erase(9);
             d.City["zones"][1]["hiddenObjectLocations"] = json::array({{1, 11}});
         },
         "city.json: zones[1].hiddenObjectLocations: with this zone and the zones before it open there are 10 hiding "
         "places; a board over them needs at least 15 (a kind placed three times among 7)"},
        {"a fourth reward", [](auto& d) { d.CashForTrash["rewards"].push_back({{"name", "Keys"}, {"icon", "k"}}); },
         "cashfortrash.json: rewards[3].name: 'Keys' is not a reward kind (Cash, Gems or Stars)"},
        {"a kind twice", [](auto& d) { d.CashForTrash["rewards"][2]["name"] = "Gems"; },
         "cashfortrash.json: rewards[2].name: duplicate reward kind 'Gems' (also at rewards[1].name)"},
        {"two kinds", [](auto& d) { d.CashForTrash["rewards"].erase(2); },
         "cashfortrash.json: rewards: must name each of Cash, Gems and Stars once (found 2)"},
        {"five items", [](auto& d) { d.CashForTrash["items"].push_back("trash_bag"); },
         "cashfortrash.json: items: must list exactly 4 items, one more than the reward kinds (found 5)"},
        {"free continue", [](auto& d) { d.CashForTrash["continueCost"] = 0; },
         "cashfortrash.json: continueCost: must be at least 1"},
        {"negative cooldown", [](auto& d) { d.CashForTrash["cooldown"] = -1; },
         "cashfortrash.json: cooldown: must not be negative"},
    };
    for (const auto& c : cases) {
        // Read afresh for each case, so that one case's damage does not carry over into the next.
        Documents documents;
        c.apply(documents);
        const LoadResult result = documents.Load();
        EXPECT_FALSE(result.Succeeded()) << c.what;
        // The expected line has to be among the errors but need not be the only one, as one break
        // may lead to further complaints.
        EXPECT_TRUE(std::ranges::find(result.Errors, c.expected) != result.Errors.end())
            << c.what << ": expected\n  " << c.expected << "\ngot" << Joined(result.Errors);
    }
}

TEST(MiniGamesContent, AFolderWithoutTheMiniGamesHasNone)
{
    Documents documents;
    // HiddenObjects and CashForTrash keep their default here. The load must still succeed and
    // leave both database entries unset, which is how the game can tell that a mini-game is
    // absent.
    ContentTexts texts{documents.Fractions.dump(), documents.Abilities.dump(), documents.Stations.dump(),
                       documents.City.dump(),      documents.Tasks.dump(),     documents.Upgrades.dump()};
    const LoadResult result = ContentLoader::Parse(texts);
    ASSERT_TRUE(result.Succeeded()) << Joined(result.Errors);
    EXPECT_FALSE(result.Database->HiddenObjects);
    EXPECT_FALSE(result.Database->CashForTrash);
}

} // namespace
} // namespace civic::game
