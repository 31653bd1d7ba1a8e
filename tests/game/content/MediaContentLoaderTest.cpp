/*
 * Checks how audio and film content loads, using the game's own content folder as the starting
 * point. One test loads the folder unchanged and looks at the resulting media. The other breaks a
 * single thing in the parsed audio or video JSON, passes all the texts to ContentLoader::Parse and
 * looks for one exact error line. Because the breakages address entries by index and quote their
 * ids and lengths, edits to the shipped content can require edits here.
 */
#include "game/content/MediaContentLoader.hpp"

#include "engine/Files.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/video/VideoClip.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/content/ContentLoader.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace civic::game {
namespace {

using nlohmann::json;

const std::filesystem::path Content = CIVIC_CONTENT_DIR;

// A file that can't be read records a failure with the reader's reason and then continues with an
// empty object. EXPECT is needed because the fatal ASSERT macros work only in functions returning
// void. Malformed JSON throws from parse.
json Read(const std::string& name)
{
    std::string error;
    auto text = engine::ReadFile(Content / name, &error);
    EXPECT_TRUE(text) << error;
    return json::parse(text.value_or("{}"));
}

// Puts each line on its own indented row, starting with a line break, so it can follow a message
// directly. No lines give an empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text;
}

TEST(MediaContentLoader, DefaultFilmsAndSoundsLoad)
{
    const LoadResult result = ContentLoader::LoadFolder(Content);
    // Fatal, because the database is dereferenced on the next line. The pointer checks below are
    // fatal for the same reason.
    ASSERT_TRUE(result.Succeeded()) << Joined(result.Errors);
    const MediaContent& media = result.Database->Media;
    ASSERT_TRUE(media.Music && media.ButtonClick && media.Coins && media.Gems && media.BoxAppear && media.BoxOpen);
    EXPECT_TRUE(media.Music->Description().WrapTail) << "the music loops";
    EXPECT_FALSE(media.Music->IsPrepared()) << "loading renders nothing";

    ASSERT_TRUE(media.IntroVideo);
    // Lengths are in seconds: the intro must last 6 to 10, and the unlock films further down 2 to
    // 4, with both ends allowed.
    EXPECT_GE(media.IntroVideo->Length, 6);
    EXPECT_LE(media.IntroVideo->Length, 10);
    ASSERT_EQ(media.UnlockVideos.size(), result.Database->Fractions.size()) << "one unlock film per fraction";
    for (const auto& data : media.UnlockVideos) {
        ASSERT_TRUE(data.Config() && data.Clip());
        EXPECT_GE(data.Clip()->Length, 2);
        EXPECT_LE(data.Clip()->Length, 4);
        const std::string name = data.Config()->Name();
        // Becomes true once some element on some card contains the fraction's name as part of its
        // text, and later elements can't reset it. Renaming a fraction without changing its film
        // therefore fails here.
        bool named = false;
        for (const auto& card : data.Clip()->Cards)
            for (const auto& element : card.Elements)
                named = named || element.Text.find(name) != std::string::npos;
        EXPECT_TRUE(named) << "the film of " << name << " names it";
    }
}

TEST(MediaContentLoader, BadValuesAreReportedWithTheirPath)
{
    const struct {
        const char* What;
        // Takes both documents so that audio and video cases share one signature; a case leaves
        // the one it doesn't need unnamed.
        std::function<void(json& audio, json& videos)> Break;
        std::string Expected;
    } cases[] = {
        {"unknown wave", [](json& a, json&) { a["sounds"][0]["notes"][0]["wave"] = "organ"; },
         "audio.json: sounds[0].notes[0].wave: unknown value 'organ' (expected one of 'sine', 'square', 'triangle', 'saw', 'noise')"},
        {"bad pitch", [](json& a, json&) { a["sounds"][0]["notes"][0]["pitch"] = "H2"; },
         "audio.json: sounds[0].notes[0].pitch: 'H2' is not a note name (a letter A to G, an optional # or b, an octave 0 to 9)"},
        {"sustain above 1", [](json& a, json&) { a["sounds"][1]["notes"][0]["envelope"]["sustain"] = 2; },
         "audio.json: sounds[1].notes[0].envelope.sustain: must be between 0 and 1"},
        {"duplicate sound", [](json& a, json&) { a["sounds"][1]["id"] = a["sounds"][0]["id"]; },
         "audio.json: sounds[1].id: duplicate sound id 'button_click' (also at sounds[0].id)"},
        {"unknown interface sound", [](json& a, json&) { a["interface"]["gems"] = "nope"; },
         "audio.json: interface.gems: unknown sound 'nope'"},
        {"unknown box sound", [](json& a, json&) { a["station"]["boxOpen"] = "nope"; },
         "audio.json: station.boxOpen: unknown sound 'nope'"},
        {"music note past its bars", [](json& a, json&) { a["music"]["tracks"][0]["notes"][0][0] = 32; },
         "audio.json: music.tracks[0].notes[0][0]: beat 32 is past the music's 32 beats"},
        {"zero tempo", [](json& a, json&) { a["music"]["tempo"] = 0; },
         "audio.json: music.tempo: must be above 0 and at most 400"},
        {"misspelt field", [](json& a, json&) { a["sounds"][0]["gian"] = 1; }, "audio.json: sounds[0].gian: unknown field"},
        {"unknown intro", [](json&, json& v) { v["intro"] = "outro"; }, "videos.json: intro: unknown film 'outro'"},
        {"card after the end", [](json&, json& v) { v["clips"][0]["cards"][2]["duration"] = 9; },
         "videos.json: clips[0].cards[2]: ends at 14 s, after the film's length of 8 s"},
        {"unknown motion", [](json&, json& v) { v["clips"][0]["cards"][0]["elements"][0]["enter"]["kind"] = "spin"; },
         "videos.json: clips[0].cards[0].elements[0].enter.kind: unknown value 'spin' (expected one of 'none', 'fade', "
         "'slideLeft', 'slideRight', 'slideUp', 'slideDown', 'scale', 'pop')"},
        {"bad colour", [](json&, json& v) { v["clips"][0]["background"] = "navy"; },
         "videos.json: clips[0].background: 'navy' is not a colour (#rrggbb or #rrggbbaa)"},
        {"endless film", [](json&, json& v) { v["clips"][0]["length"] = 600; },
         "videos.json: clips[0].length: must be above 0 and at most 60"},
        {"unknown fraction", [](json&, json& v) { v["unlock"][0]["fraction"] = "dragons"; },
         "videos.json: unlock[0].fraction: unknown fraction 'dragons'"},
        {"second film of a fraction", [](json&, json& v) { v["unlock"][1]["fraction"] = v["unlock"][0]["fraction"]; },
         "videos.json: unlock[1].fraction: fraction 'recycling' already has an unlock film"},
        {"unknown soundtrack", [](json&, json& v) { v["clips"][1]["soundtrack"] = "silence"; },
         "videos.json: clips[1].soundtrack: unknown sound 'silence'"},
        {"not an object", [](json&, json& v) { v = json::array(); }, "videos.json: expected an object, found an array"},
    };
    // Hands over the raw text of the files that no case changes. The reason for a failed read is
    // dropped here, unlike in Read.
    auto text = [](const std::string& name) {
        std::string error;
        return engine::ReadFile(Content / name, &error);
    };
    for (const auto& c : cases) {
        // Both documents are read afresh for each case, so one breakage can't leak into the next.
        json audio = Read("audio.json");
        json videos = Read("videos.json");
        c.Break(audio, videos);
        // The texts are matched by position, so this order must follow the members of
        // ContentTexts. The other six files come from the same folder, which lets references such
        // as a film's fraction resolve.
        ContentTexts texts{text("fractions.json"), text("abilities.json"), text("stations.json"), text("city.json"),
                           text("tasks.json"),     text("upgrades.json"),  audio.dump(),          videos.dump()};
        const LoadResult result = ContentLoader::Parse(texts);
        EXPECT_FALSE(result.Succeeded()) << c.What;
        // The expected line must match in full, path included, but it may stand among others,
        // since one breakage can cause further errors.
        EXPECT_NE(std::ranges::find(result.Errors, c.Expected), result.Errors.end())
            << c.What << ": expected\n  " << c.Expected << "\ngot" << Joined(result.Errors);
    }
}

} // namespace
} // namespace civic::game
