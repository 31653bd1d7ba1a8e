/*
 * Walks through the settings screen as a player would: on a save with recorded play it taps the
 * settings button, copies the save code to the window's clipboard and opens the statistics. The
 * fixture opens the window, writes the save and only then loads the gameplay scene, so the scene
 * starts with that data in place. Screenshots are taken at each stage, and some of their pixels
 * are checked.
 */
#include "support/TestApp.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/PlayStatistics.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/settings/SettingsPanel.hpp"
#include "game/settings/StatisticsPanel.hpp"

#include <gtest/gtest.h>

using namespace civic;

namespace {

class SettingsWindow : public test::GameWindowTest {
protected:
    /// A launch after the first, on a save with some play behind it.
    void StartPlayedSave()
    {
        // A fatal assertion in a helper returns from that helper alone, so this wrapper is what
        // stops the setup here too; the test wraps StartPlayedSave for the same reason.
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        game::SaveManager::SetFirstTimePassed();
        game::SaveManager::SetTutorialPassed();
        game::PlayStatistics stats;
        // This makes 8220 seconds, which the first statistics line has to show as 2 h 17 min.
        stats.TimePlayedSeconds = 2 * 3600 + 17 * 60;
        stats.CashEarned = 1.84e6;
        stats.BestIncomePerMinute = 23400;
        stats.EventsWon = 3;
        stats.StarsEarned = 14;
        stats.StarsSpent = 9;
        stats.GemsEarned = 120;
        stats.GemsSpent = 45;
        stats.JobsDone = {{"Recycling", 412}, {"Police", 168}};
        stats.Save();
        app->LoadSceneNow(game::GameplaySceneIndex);
        app->StepSeconds(game::GameplayManager::PreviewCameraDuration);
    }
};

TEST_F(SettingsWindow, TheButtonBesideTheMusicSwitchOpensTheSettingsAndTheStatistics)
{
    ASSERT_NO_FATAL_FAILURE(StartPlayedSave());
    auto* panel = app->FindObjectOfType<game::SettingsPanel>(true);
    ASSERT_TRUE(panel);
    // The settings button: right of the music switch, 130 px from the left and 163 from the top.
    auto hud = test::Screenshot(*app, dir.Path() / "settings-button.png");
    test::KeepScreenshot(*app, "settings-button.png");
    ASSERT_TRUE(hud);
    EXPECT_TRUE(test::NearColour(hud->At(130, 163), 0xFFFFFF, 40) || test::NearColour(hud->At(128, 160), 0xFFFFFF, 40))
        << "the white gear on the button";
    // Tap counts y from the bottom while the screenshot counts it from the top, so row 163 becomes
    // WindowHeight - 163.
    Tap({130, test::WindowHeight - 163.0f});
    ASSERT_TRUE(panel->IsOpen());

    // Copying goes through the window's own clipboard.
    panel->CopySaveCode();
    EXPECT_EQ(panel->Message(), game::SettingsPanel::CopiedMessage);
    const auto code = app->Display().ClipboardText();
    // The clipboard may hold nothing, so this has to pass before the code is read.
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->starts_with("CIVIC-SAVE.1.")) << code->substr(0, 40);
    app->StepFrames(20);
    auto settings = test::Screenshot(*app, dir.Path() / "settings-panel.png");
    test::KeepScreenshot(*app, "settings-panel.png");
    ASSERT_TRUE(settings);
    // The card covers the middle of the screen (its cream frame), the city darkened around it.
    EXPECT_FALSE(test::NearColour(settings->At(270, 480), 0x000000, 10));

    panel->OpenStatistics();
    app->StepFrames(20);
    auto* statistics = app->FindObjectOfType<game::StatisticsPanel>(true);
    ASSERT_TRUE(statistics && statistics->IsOpen());
    EXPECT_EQ(statistics->Lines().front().Value, "2 h 17 min");
    ASSERT_TRUE(test::Screenshot(*app, dir.Path() / "statistics-panel.png"));
    test::KeepScreenshot(*app, "statistics-panel.png");
}

} // namespace
