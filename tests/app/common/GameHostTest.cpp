#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include "engine/DataFolderLock.hpp"
#include "engine/Files.hpp"
#include "engine/IsoTime.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/SettingsStore.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using namespace civic;

namespace {

using GameRun = test::ProcessRun;
using test::Quoted;

GameRun RunGame(const std::string& arguments, const std::string& environment = "")
{
    return test::RunProcess(CIVIC_IDLE_EXE, arguments, 120, environment);
}

} // namespace

TEST(GameHost, HeadlessRunStepsAndExits)
{
    test::TempDir data;
    const GameRun run = RunGame("--headless --frames 10 --seed 42 --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Seed: 42"), std::string::npos) << run.Output;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "settings.db"));
}

// Headless runs serve tests and scripts, so they show every line unless told otherwise; the level names
// are read in any case.
TEST(GameHost, HeadlessRunsShowInformationLinesUnlessTheLevelIsRaised)
{
    test::TempDir data;
    // Past the boot scene into the gameplay scene's start, which has lines to say.
    const GameRun all = RunGame("--headless --frames 120 --data-dir " + Quoted(data.Path()));
    ASSERT_EQ(all.ExitCode, 0) << all.Output;
    EXPECT_NE(all.Output.find("[info] "), std::string::npos) << all.Output;

    const GameRun quiet = RunGame("--headless --frames 120 --log-level Warning --data-dir " + Quoted(data.Path()));
    ASSERT_EQ(quiet.ExitCode, 0) << quiet.Output;
    EXPECT_EQ(quiet.Output.find("[info] "), std::string::npos) << quiet.Output;
    EXPECT_NE(quiet.Output.find("Seed: "), std::string::npos) << "the seed is not a log line";
}

TEST(GameHost, FreshSeedIsPrinted)
{
    test::TempDir data;
    const GameRun run = RunGame("--headless --frames 1 --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Seed: "), std::string::npos) << run.Output;
}

TEST(GameHost, HelpListsEveryOption)
{
    const GameRun run = RunGame("--help");
    EXPECT_EQ(run.ExitCode, 0);
    for (const char* option : {"--help", "--data-dir", "--content", "--seed", "--fresh", "--ads-seconds",
                               "--ads-init-seconds", "--headless", "--frames", "--screenshot", "--after", "--width",
                               "--height", "--restore-backup", "--check-content", "--log-level", "--export-save",
                               "--import-save"})
        EXPECT_NE(run.Output.find(option), std::string::npos) << option;
}

TEST(GameHost, BadCommandLinesAreRefused)
{
    test::TempDir data;
    struct Case {
        const char* Arguments;
        const char* Says;
    };
    for (const Case& c : {
             Case{"--headless", "--frames"},
             Case{"--frames 3", "--headless"},
             Case{"--screenshot out.png", "--after"},
             Case{"--headless --frames 3 --screenshot out.png --after 1", "--screenshot"},
             Case{"--headless --frames 3 --ads-seconds -1", "--ads-seconds"},
             Case{"--headless --frames 3 --width 0", "--width"},
             Case{"--headless --frames many", "--frames"},
             Case{"--no-such-option", "--no-such-option"},
             Case{"--check-content --headless --frames 3", "--check-content"},
             Case{"--check-content --fresh", "--check-content"},
             Case{"--check-content --restore-backup", "--check-content"},
             Case{"--headless --frames 3 --log-level loud", "--log-level"},
             // Every comparison with NaN is false, so a plain range check lets it through.
             Case{"--headless --frames 3 --ads-seconds nan", "--ads-seconds"},
             Case{"--headless --frames 3 --ads-init-seconds nan", "--ads-init-seconds"},
             Case{"--headless --frames 3 --ads-seconds inf", "--ads-seconds"},
             Case{"--screenshot out.png --after nan", "--after"},
             Case{"--headless --frames 3 --seed 18446744073709551616", "larger than the largest seed"},
             Case{"--headless --frames 3 --seed -1", "--seed"},
             Case{"--headless --frames 3 --seed 0x10", "--seed"},
             Case{"--fresh --restore-backup", "--fresh"},
             Case{"--export-save a.txt --import-save b.txt", "--export-save"},
             Case{"--import-save b.txt --headless --frames 3", "--import-save"},
         }) {
        SCOPED_TRACE(c.Arguments);
        const GameRun run = RunGame(std::string(c.Arguments) + " --data-dir " + Quoted(data.Path()));
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_NE(run.Output.find(c.Says), std::string::npos) << run.Output;
        EXPECT_EQ(run.Output.find("Seed:"), std::string::npos) << "refused before starting";
    }
}

TEST(GameHost, MissingContentIsInvalidContent)
{
    test::TempDir data;
    const GameRun run = RunGame("--headless --frames 1 --content " + Quoted(data.Path() / "nowhere") + " --data-dir "
                            + Quoted(data.Path()));
    EXPECT_EQ(run.ExitCode, 2) << run.Output;
    EXPECT_NE(run.Output.find("content folder not found"), std::string::npos) << run.Output;

    const GameRun check = RunGame("--check-content " + Quoted(data.Path() / "nowhere"));
    EXPECT_EQ(check.ExitCode, 2) << check.Output;
    EXPECT_NE(check.Output.find("content folder not found"), std::string::npos) << check.Output;
}

TEST(GameHost, NoDisplayIsAClearError)
{
    test::TempDir data;
    const GameRun run = RunGame("--data-dir " + Quoted(data.Path()), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("cannot open the game window"), std::string::npos) << run.Output;
}

TEST(GameHost, FreshStartRemovesTheSavedSettings)
{
    test::TempDir data;
    {
        auto store = engine::SettingsStore::Open(data.Path() / "settings.db");
        store->SetInt("Probe", 7);
        store->Commit();
    }
    const GameRun kept = RunGame("--headless --frames 1 --data-dir " + Quoted(data.Path()));
    ASSERT_EQ(kept.ExitCode, 0) << kept.Output;
    EXPECT_EQ(engine::SettingsStore::Open(data.Path() / "settings.db")->GetInt("Probe"), 7);

    const auto backups = engine::SaveBackups(data.Path()).List();
    ASSERT_FALSE(backups.empty()) << "the run backed up the save at start";

    const GameRun fresh = RunGame("--fresh --headless --frames 1 --data-dir " + Quoted(data.Path()));
    ASSERT_EQ(fresh.ExitCode, 0) << fresh.Output;
    EXPECT_FALSE(engine::SettingsStore::Open(data.Path() / "settings.db")->HasKey("Probe"));
    const auto after = engine::SaveBackups(data.Path()).List();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(engine::SettingsStore::Open(after.back().Folder / "settings.db")->GetInt("Probe"), 7)
        << "--fresh leaves the backups alone";
}

TEST(GameHost, SecondCopyOnOneDataFolderIsRefused)
{
    test::TempDir data;
    std::string refusal, warning;
    auto lock = engine::DataFolderLock::Acquire(data.Path(), refusal, warning);
    ASSERT_TRUE(lock && lock->IsHeld());
    for (const char* arguments : {"--headless --frames 1", "--fresh --headless --frames 1", "--restore-backup"}) {
        SCOPED_TRACE(arguments);
        const GameRun run = RunGame(std::string(arguments) + " --data-dir " + Quoted(data.Path()));
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_NE(run.Output.find("'" + data.Path().string() + "' is in use by another copy of the game"),
                  std::string::npos)
            << run.Output;
    }
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "settings.db")) << "the refused copy wrote nothing";
}

TEST(GameHost, RestoreBackupListsTheBackupsAndPutsOneBack)
{
    test::TempDir data;
    const GameRun none = RunGame("--restore-backup --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(none.ExitCode, 0) << none.Output;
    EXPECT_NE(none.Output.find("No backups in"), std::string::npos) << none.Output;

    {
        auto store = engine::SettingsStore::Open(data.Path() / "settings.db");
        store->SetInt("Probe", 1);
    }
    ASSERT_EQ(RunGame("--headless --frames 1 --data-dir " + Quoted(data.Path())).ExitCode, 0);
    {
        auto store = engine::SettingsStore::Open(data.Path() / "settings.db");
        store->SetInt("Probe", 2);
    }
    const auto backups = engine::SaveBackups(data.Path()).List();
    ASSERT_EQ(backups.size(), 1u);
    const std::string time = engine::IsoUtcText(backups.front().Time);

    const GameRun list = RunGame("--restore-backup --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(list.ExitCode, 0) << list.Output;
    EXPECT_NE(list.Output.find(time), std::string::npos) << list.Output;
    EXPECT_EQ(list.Output.find("Seed:"), std::string::npos) << "listing does not start the game";

    const GameRun unknown = RunGame("--restore-backup 2001-01-01T00:00:00Z --headless --frames 1 --data-dir " +
                                    Quoted(data.Path()));
    EXPECT_EQ(unknown.ExitCode, 1) << unknown.Output;
    EXPECT_NE(unknown.Output.find("no backup of 2001-01-01T00:00:00Z"), std::string::npos) << unknown.Output;

    const GameRun restored =
        RunGame("--restore-backup " + time + " --headless --frames 1 --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(restored.ExitCode, 0) << restored.Output;
    EXPECT_NE(restored.Output.find("Restored the save from the backup of " + time), std::string::npos)
        << restored.Output;
    EXPECT_EQ(engine::SettingsStore::Open(data.Path() / "settings.db")->GetInt("Probe"), 1);
}

TEST(GameHost, QuitAfterIsForTheWindowOnly)
{
    test::TempDir data;
    for (const char* arguments : {"--headless --frames 1 --quit-after 1", "--screenshot out.png --after 1 --quit-after 1",
                                  "--quit-after -1", "--quit-after nan"}) {
        SCOPED_TRACE(arguments);
        const GameRun run = RunGame(std::string(arguments) + " --data-dir " + Quoted(data.Path()));
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Output.find("--quit-after"), std::string::npos) << run.Output;
    }
}

// The JSON documents are part of the save: backed up with the settings, restored with them and
// removed by a fresh start.
TEST(GameHost, TheDocumentsGoWithTheSave)
{
    test::TempDir data;
    const std::string book = R"({"SceneIndex":1,"Unlocked":[0,2]})";
    ASSERT_TRUE(engine::ReplaceFile(data.Path() / "scene_upgrade.json", book));
    ASSERT_EQ(RunGame("--headless --frames 1 --data-dir " + Quoted(data.Path())).ExitCode, 0);
    const auto backups = engine::SaveBackups(data.Path()).List();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(engine::ReadFile(backups.front().Folder / "scene_upgrade.json"), book);

    const GameRun fresh = RunGame("--fresh --headless --frames 1 --data-dir " + Quoted(data.Path()));
    ASSERT_EQ(fresh.ExitCode, 0) << fresh.Output;
    EXPECT_NE(engine::ReadFile(data.Path() / "scene_upgrade.json").value_or(""), book);

    // By its stamp: the fresh start's own backup may fall in the same second.
    const GameRun restored = RunGame("--restore-backup " + backups.front().Stamp + " --headless --frames 1 --data-dir "
                                     + Quoted(data.Path()));
    ASSERT_EQ(restored.ExitCode, 0) << restored.Output;
    EXPECT_EQ(engine::ReadFile(data.Path() / "scene_upgrade.json"), book);
}
