/*
 * Checks the mayor's pictures and speeches for the tutorial, first in the default content and then
 * with one fault at a time. The first test loads the whole content folder. The second builds a
 * small valid document in memory and hands it straight to TutorialContentLoader::Load, which fills
 * a ContentDatabase and adds its complaints to a ContentErrors.
 */
#include "game/content/TutorialContentLoader.hpp"

#include "game/content/ContentDatabase.hpp"
#include "game/content/ContentErrors.hpp"
#include "game/content/ContentLoader.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace civic::game {
namespace {

using nlohmann::json;

TEST(TutorialContentLoader, TheDefaultMayorSaysSomethingOfItsOwnInEachStep)
{
    const LoadResult result = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    // The check for an empty list matters when a load fails without any error line, because
    // front() on an empty vector is undefined.
    ASSERT_TRUE(result.Succeeded()) << (result.Errors.empty() ? "" : result.Errors.front());
    std::set<std::string> said;
    for (const TutorialMayorPicture& picture : result.Database->Tutorial.Mayor) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CIVIC_CONTENT_DIR) / "art" / (picture.Sprite + ".svg")))
            << picture.Sprite;
        EXPECT_FALSE(picture.Speech.empty());
        said.insert(picture.Speech);
    }
    // The set drops repeated speeches, so two steps with the same words make it smaller than the
    // number of steps.
    EXPECT_EQ(said.size(), TutorialManager::Steps) << "the player tells the steps apart by what the mayor says";
}

TEST(TutorialContentLoader, EachProblemIsReportedWithItsPath)
{
    // Builds a new valid document at each call, so a case can damage its own copy. The entry
    // mayor[i] says "Step i+1".
    const auto valid = [] {
        json mayor = json::array();
        for (int step = 1; step <= TutorialManager::Steps; ++step)
            mayor.push_back({{"sprite", "mayor"}, {"speech", "Step " + std::to_string(step)}});
        return json{{"version", 1}, {"mayor", mayor}};
    };
    // The error is compared as a prefix, so "no picture" can stop after the path and leave the
    // rest of the wording open. The speech of 81 characters is one past the limit of 80.
    const struct {
        const char* name;
        std::function<void(json&)> change;
        std::string error;
    } cases[] = {
        {"a step left out", [](json& d) { d["mayor"].erase(4); },
         "tutorial.json: mayor: must list one picture per tutorial step (5), found 4"},
        {"nothing said", [](json& d) { d["mayor"][2]["speech"] = ""; }, "tutorial.json: mayor[2].speech: must not be empty"},
        {"too long for the bubble", [](json& d) { d["mayor"][1]["speech"] = std::string(81, 'a'); },
         "tutorial.json: mayor[1].speech: is 81 characters long; at most 80 fit the speech bubble"},
        {"no picture", [](json& d) { d["mayor"][0].erase("sprite"); }, "tutorial.json: mayor[0].sprite: "},
        {"a misspelt field", [](json& d) { d["mayor"][3]["speach"] = "Hi"; }, "tutorial.json: mayor[3].speach: unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json document = valid();
        c.change(document);
        ContentDatabase database;
        ContentErrors errors;
        TutorialContentLoader::Load(&document, database, errors);
        // Exactly one error is allowed, so a fault must not set off a second complaint. A failure
        // here ends the test and skips the cases after it.
        ASSERT_EQ(errors.Count(), 1u) << (errors.Empty() ? "" : errors.Lines().front());
        EXPECT_EQ(errors.Lines().front().rfind(c.error, 0), 0u) << errors.Lines().front();
    }

    json document = valid();
    ContentDatabase database;
    ContentErrors errors;
    TutorialContentLoader::Load(&document, database, errors);
    EXPECT_TRUE(errors.Empty());
    EXPECT_EQ(database.Tutorial.Mayor[4].Speech, "Step 5");
    // A null document is accepted as a missing file. The same error collector is used as for the
    // valid document, so it must still be empty after both loads.
    TutorialContentLoader::Load(nullptr, database, errors);
    EXPECT_TRUE(errors.Empty()) << "the file may be left out";
}

} // namespace
} // namespace civic::game
