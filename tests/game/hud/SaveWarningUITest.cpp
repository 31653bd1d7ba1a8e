#include "game/hud/SaveWarningUI.hpp"

#include "engine/Files.hpp"
#include "engine/GameObject.hpp"
#include "engine/IsoTime.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/scenes/GameplayHudLayout.hpp"
#include "support/FaultyDisk.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace civic::game {
namespace {

namespace fs = std::filesystem;

/// The heads-up display of the gameplay screen, as the scene builds it, on `app`.
SaveWarningUI& Hud(engine::Application& app)
{
    auto& canvas = *engine::CreateCanvas(app, "GameplayCanvas").GetRectTransform();
    return *GameplayHudLayout::Build(canvas).SaveWarning;
}

bool Shown(const SaveWarningUI& warning) { return warning.GetElements().Panel->ActiveInHierarchy(); }

TEST(SaveWarningUI, ShowsWhileProgressCannotBeSavedAndGoesWithTheFirstSave)
{
    engine::Log::SetConsoleEnabled(false);
    test::FaultyDisk disk;
    disk.SetFreeBytes(0);
    test::TestApp app;
    SaveWarningUI& warning = Hud(app.App());
    app->StepFrames(2);
    EXPECT_TRUE(Shown(warning));
    EXPECT_EQ(warning.GetElements().Label->GetText(), "Progress can't be saved: the disk is full");

    disk.SetFreeBytes(test::FaultyDisk::Unlimited);
    for (int frame = 0; frame < 60 && Shown(warning); ++frame) {
        engine::Settings::SetInt("Frame", frame);
        app->StepFrames(1);
    }
    EXPECT_FALSE(Shown(warning)) << "gone within a second once space returns";
    EXPECT_EQ(warning.ShownText(), "");
    app.Close();
    engine::Log::SetConsoleEnabled(true);
}

TEST(SaveWarningUI, SaysFromWhenProgressWasRestoredForAWhile)
{
    engine::Log::SetConsoleEnabled(false);
    test::TempDir data;
    {
        test::TestApp first({}, data.Path());
        engine::Settings::SetInt("Cash", 5);
    }
    test::TestApp(engine::ApplicationOptions{}, data.Path()).Close(); // its start backs up the cash
    const auto backups = engine::SaveBackups(data.Path()).List();
    ASSERT_FALSE(backups.empty());
    std::ofstream(data.Path() / "settings.db", std::ios::trunc) << std::string(8192, 'x');

    test::TestApp app({}, data.Path());
    EXPECT_EQ(engine::Settings::GetInt("Cash"), 5);
    SaveWarningUI& warning = Hud(app.App());
    app->StepFrames(1);
    EXPECT_TRUE(Shown(warning));
    EXPECT_EQ(warning.GetElements().Label->GetText(), SaveWarningUI::RestoredText(backups.front().Time));
    const std::string iso = engine::IsoUtcText(backups.front().Time);
    EXPECT_EQ(warning.ShownText(), "Progress was restored from the backup of " + iso.substr(0, 10) + " "
                                       + iso.substr(11, 5) + " UTC");

    app->StepSeconds(SaveWarningUI::RestoredNoticeSeconds - 1);
    EXPECT_TRUE(Shown(warning));
    app->StepSeconds(2);
    EXPECT_FALSE(Shown(warning));
    app.Close();
    engine::Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace civic::game
