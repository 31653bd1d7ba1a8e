// What a designer sees for content that is broken in one place: `civic-idle --check-content` on the
// fixture city with one file changed. Each broken fixture must print one line that says what and where,
// first and alone, and exit 2.
#include "engine/Files.hpp"
#include "game/content/ContentLoader.hpp"
#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

using namespace std::string_literals;

const std::filesystem::path FixtureFolder = std::filesystem::path(CIVIC_TEST_FIXTURES) / "city";

/// The fixture's text of `file` with the first `from` replaced by `to` (which must be there).
std::function<std::string(std::string)> Replace(std::string from, std::string to)
{
    return [from, to](std::string text) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << "the fixture has no " << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
}

std::function<std::string(std::string)> Whole(std::string bytes)
{
    return [bytes](std::string) { return bytes; };
}

/// The fixture's text, encoded as UTF-16 (the fixture is ASCII).
std::function<std::string(std::string)> Utf16(bool littleEndian, bool byteOrderMark)
{
    return [=](std::string text) {
        std::string out = byteOrderMark ? (littleEndian ? "\xFF\xFE"s : "\xFE\xFF"s) : ""s;
        for (char c : text)
            out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
        return out;
    };
}

struct BrokenFixture {
    const char* What;
    const char* File;
    std::function<std::string(std::string)> Break;
    std::string FirstLine;
    std::size_t Lines;
};

std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        const auto end = output.find('\n', start);
        lines.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return lines;
}

TEST(ContentLoader, EachBrokenFixturePrintsItsOneLineFirst)
{
    const std::string longNumber = "1" + std::string(400, '0');
    const std::vector<BrokenFixture> cases = {
        // A NUL byte is no end of the text.
        {"junk after a NUL", "abilities.json", [](std::string text) { return text + "\0junk"s; },
         R"(abilities.json: line 11, column 1: syntax error: unexpected '\u0000' after the end of the document)", 1},
        {"NUL in a string", "abilities.json", Replace("+{0}%", "+{0}\0%"s),
         R"(abilities.json: line 6, column 65: invalid string: unescaped control character '\u0000')", 1},
        // A key given twice is refused, not won by the last one.
        {"duplicate key", "stations.json", Replace(R"("buyPrice": 3,)", "\"buyPrice\": -5,\n        \"buyPrice\": 3,"),
         "stations.json: line 13, column 9: stations[0].balance.buyPrice: duplicate key (also on line 12)", 1},
        // A file that is valid JSON but no content: its one line, and no line about the files referring into it.
        {"an array for an object", "stations.json", Whole("[]\n"), "stations.json: expected an object, found an array", 1},
        {"an empty object", "fractions.json", Whole("{}\n"),
         R"(fractions.json: version: missing (every content file starts with "version": 1))", 1},
        {"another version", "city.json", Replace(R"("version": 1)", R"("version": 2)"),
         "city.json: version: unsupported version 2 (this game reads version 1)", 1},
        {"an empty list", "fractions.json", Whole(R"({"version": 1, "fractions": []})"),
         "fractions.json: fractions: must list at least one fraction", 1},
        {"a list that is not one", "city.json", Replace(R"("zones": [)", R"("zones": 5, "old": [)"),
         "city.json: zones: expected an array, found a number", 2},
        {"an id that is no string", "fractions.json", Replace(R"("id": "recycling")", R"("id": 7)"),
         "fractions.json: fractions[0].id: expected a string, found a number", 1},
        {"a zone name that is no string", "city.json", Replace(R"("name": "Harbor")", R"("name": null)"),
         "city.json: zones[0].name: expected a string, found null", 1},
        {"a station entry that fails", "stations.json", Replace(R"("buyPrice": 50,)", R"("buyPrice": -50,)"),
         "stations.json: stations[1].balance.buyPrice: must not be negative", 1},
        // Entries that are not kept: their references were written to past the end of the city's lists.
        {"an area without an id", "city.json", Replace(R"("id": "gate")", R"("id": 3)"),
         "city.json: areaPlacements[0].id: expected a string, found a number", 1},
        {"the last road segment without an id", "city.json", Replace(R"("id": "p0")", R"("id": [])"),
         "city.json: zones[2].roadSegments[0].id: expected a string, found an array", 1},
        {"a slot that is no object", "city.json", Replace(R"("slots": [)", R"("slots": [7, )"),
         "city.json: zones[0].stationPlace.slots[0]: expected an object, found a number", 1},
        // Positions, bytes and encodings.
        {"a number out of range", "stations.json", Replace(R"("buyPrice": 3,)", "\"buyPrice\": " + longNumber + ","),
         "stations.json: line 12, column 21: number '100000000000000000000000…' (401 characters) is too large (the "
         "largest is about 1.8e308)",
         1},
        {"columns count characters", "fractions.json", Replace(R"("name": "Recycling",)", R"("name": "Récyclé" "x",)"),
         R"(fractions.json: line 7, column 25: syntax error: unexpected '"x"'; expected ',' or '}')", 1},
        {"ill-formed UTF-8", "fractions.json", Replace("Recycling", "Recy\xFF" "cling"),
         R"(fractions.json: line 7, column 20: invalid string: ill-formed UTF-8 byte '\xFF')", 1},
        {"a control character in a name", "stations.json", Replace(R"("fraction": "police")", R"("fraction": "pol\u001b[2Jice")"),
         R"(stations.json: stations[1].fraction: unknown fraction 'pol\u001B[2Jice')", 1},
        {"UTF-16 with a byte-order mark", "tasks.json", Utf16(true, true),
         "tasks.json: line 1, column 1: the file is encoded as UTF-16 (little-endian); save it as UTF-8", 1},
        {"UTF-16 without one", "tasks.json", Utf16(false, false),
         "tasks.json: line 1, column 1: the file is encoded as UTF-16 (big-endian); save it as UTF-8", 1},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        test::TempDir folder;
        std::filesystem::copy(FixtureFolder, folder.Path());
        const auto text = engine::ReadFile(FixtureFolder / c.File);
        ASSERT_TRUE(text);
        std::ofstream(folder.Path() / c.File, std::ios::binary | std::ios::trunc) << c.Break(*text);

        const auto run = test::RunProcess(CIVIC_IDLE_EXE, "--check-content " + test::Quoted(folder.Path()), 60);
        const auto lines = Lines(run.Output);
        EXPECT_EQ(run.ExitCode, 2) << run.Output;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.FirstLine) << run.Output;
        EXPECT_EQ(lines.size(), c.Lines) << run.Output;
    }
}

TEST(ContentLoader, CheckOfValidContentSaysHowMuchItHolds)
{
    // No display and a data folder that must stay untouched: the check opens no window and no save.
    test::TempDir data;
    const auto fixture = test::RunProcess(
        CIVIC_IDLE_EXE, "--check-content " + test::Quoted(FixtureFolder) + " --data-dir " + test::Quoted(data.Path() / "save"),
        60, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(fixture.ExitCode, 0) << fixture.Output;
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "save"));
    EXPECT_EQ(fixture.Output, "content OK: 2 fractions, 3 stations, 3 zones, 5 locations, 1 area, 5 tasks, 4 upgrades, "
                              "0 sounds, 0 films\n");

    // Without a folder it checks the one --content names, by default the shipped content.
    const auto shipped = test::RunProcess(CIVIC_IDLE_EXE, "--check-content", 60);
    EXPECT_EQ(shipped.ExitCode, 0) << shipped.Output;
    EXPECT_TRUE(shipped.Output.starts_with("content OK: ")) << shipped.Output;
    const auto named = test::RunProcess(CIVIC_IDLE_EXE, "--content " + test::Quoted(FixtureFolder) + " --check-content", 60);
    EXPECT_EQ(named.Output, fixture.Output);
}

TEST(ContentLoader, AFileThatIsNoContentIsReportedAloneWhateverReliesOnIt)
{
    const std::filesystem::path shipped = CIVIC_CONTENT_DIR;
    ContentTexts texts;
    const std::array<std::pair<const char*, std::optional<std::string>*>, 8> files = {{
        {"fractions.json", &texts.Fractions},
        {"abilities.json", &texts.Abilities},
        {"stations.json", &texts.Stations},
        {"city.json", &texts.City},
        {"tasks.json", &texts.Tasks},
        {"upgrades.json", &texts.Upgrades},
        {"audio.json", &texts.Audio},
        {"videos.json", &texts.Videos},
    }};
    for (const auto& [name, text] : files) {
        *text = engine::ReadFile(shipped / name);
        ASSERT_TRUE(*text) << name;
    }
    ASSERT_TRUE(ContentLoader::Parse(texts).Succeeded());

    for (const auto& [name, text] : files) {
        const std::string original = **text;
        // One line each, of the file itself; an object of the right version but without its fields
        // may say what each one misses, still only about itself.
        for (const std::string shape : {"[]", "{}", R"({"version": 2})", R"({"version": "1"})", "null", R"({"version": 1})"}) {
            SCOPED_TRACE(std::string(name) + " = " + shape);
            *text = shape;
            const LoadResult result = ContentLoader::Parse(texts);
            EXPECT_FALSE(result.Succeeded());
            ASSERT_FALSE(result.Errors.empty());
            for (const auto& line : result.Errors)
                EXPECT_TRUE(line.starts_with(std::string(name) + ": ")) << line;
            if (shape != R"({"version": 1})") {
                EXPECT_EQ(result.Errors.size(), 1u) << testing::PrintToString(result.Errors);
            }
        }
        *text = original;
    }
}

} // namespace
} // namespace civic::game
