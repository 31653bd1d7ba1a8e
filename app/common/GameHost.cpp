#include "app/common/GameHost.hpp"

#include "app/common/CommandLineChecks.hpp"
#include "app/common/LogLevelOption.hpp"
#include "app/common/SaveCodeCommands.hpp"
#include "engine/Application.hpp"
#include "engine/DataFolderLock.hpp"
#include "engine/Files.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Log.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/documents/SavedDocuments.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/scenes/GameScenes.hpp"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <future>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace civic::app {
namespace {

namespace fs = std::filesystem;

constexpr int ExitOk = 0;
constexpr int ExitRuntimeError = 1;
constexpr int ExitInvalidContent = 2;

/// Step of the runs that must be reproducible (headless and screenshot runs).
constexpr float FixedStep = 1.0f / 60.0f;
constexpr int WindowFrameRate = 60;

// Bounds that keep a mistyped number from asking for something absurd.
constexpr float MaxAdSeconds = 600;
constexpr double MaxScreenshotSeconds = 24 * 3600;
constexpr int MaxWindowSide = 16384;

/// The settings store's database and the two files SQLite keeps beside it in WAL mode.
constexpr const char* SettingsStoreFiles[] = {"settings.db", "settings.db-wal", "settings.db-shm"};

struct CommandLine {
    fs::path DataFolder;
    fs::path ContentFolder = CIVIC_CONTENT_DIR;
    std::optional<std::uint64_t> Seed;
    bool Fresh = false;
    float AdsSeconds = 5;
    float AdsInitSeconds = 0.5f;
    bool Headless = false;
    int Frames = 0;
    fs::path Screenshot;
    double After = 0;
    std::optional<double> QuitAfter;
    int Width = 0;
    int Height = 0;
    std::optional<engine::LogLevel> LogLevel;
    /// `--restore-backup` was given: with a time, restore that backup; without, list the backups.
    bool RestoreBackup = false;
    std::string RestoreTime;
    fs::path ExportSave;
    fs::path ImportSave;
};

std::uint64_t FreshSeed()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

/// Removes the settings store of `folder`, so the run starts from a new save.
bool RemoveSettingsStore(const fs::path& folder)
{
    // The game's own documents (cards, chapters, the crate board) belong to the same save.
    std::vector<std::string> files(std::begin(SettingsStoreFiles), std::end(SettingsStoreFiles));
    for (const auto& document : game::SavedDocuments::FileNames())
        files.push_back(document);
    for (const auto& name : files) {
        std::error_code error;
        fs::remove(folder / name, error);
        if (error) {
            fmt::print(stderr, "error: --fresh could not remove {}: {}\n", (folder / name).string(), error.message());
            return false;
        }
    }
    fmt::print("Fresh start: removed the saved settings in {}\n", folder.string());
    return true;
}

/// Lists the backups of `folder`, or restores the one of `time`. False, with a message, on failure.
bool ListOrRestoreBackups(const fs::path& folder, const std::string& time)
{
    const engine::SaveBackups backups = SaveCodeCommands::BackupsOf(folder);
    if (time.empty()) {
        const auto found = backups.List();
        if (found.empty()) {
            fmt::print("No backups in {} yet.\n", backups.Folder().string());
            return true;
        }
        fmt::print("Backups in {}, newest first:\n", backups.Folder().string());
        for (const auto& backup : found)
            fmt::print("  {}  ({})\n", engine::IsoUtcText(backup.Time), backup.Stamp);
        fmt::print("Restore one with --restore-backup TIME.\n");
        return true;
    }
    const auto backup = backups.Find(time);
    if (!backup) {
        fmt::print(stderr, "error: no backup of {} in {}; --restore-backup alone lists them\n", time,
                   backups.Folder().string());
        return false;
    }
    std::string error;
    if (!backups.Restore(*backup, std::chrono::system_clock::now(), &error)) {
        fmt::print(stderr, "error: cannot restore the backup {}: {}\n", backup->Stamp, error);
        return false;
    }
    fmt::print("Restored the save from the backup of {}\n", engine::IsoUtcText(backup->Time));
    return true;
}

/// Null with a message on standard error when no window can be opened.
std::unique_ptr<engine::Platform> MakePlatform(const CommandLine& line)
{
    if (line.Headless) {
        const engine::Vec2 size = line.Width > 0 && line.Height > 0
                                      ? engine::Vec2(static_cast<float>(line.Width), static_cast<float>(line.Height))
                                      : engine::Vec2(1080, 1920);
        return std::make_unique<engine::HeadlessPlatform>(size);
    }
    engine::SdlPlatformOptions options;
    options.Width = line.Width;
    options.Height = line.Height;
    options.ArtFolder = line.ContentFolder / "art";
    // A screenshot must show the frame as drawn, not wait for the display's refresh.
    options.VSync = line.Screenshot.empty();
    std::string error;
    auto platform = engine::CreateSdlPlatform(options, &error);
    if (!platform)
        fmt::print(stderr,
                   "error: cannot open the game window: {}\n"
                   "Use --headless --frames N to run without a window.\n",
                   error);
    return platform;
}

/// Loads the content of `folder` and prints what is wrong with it, or how much it holds; opens no
/// window and touches no save.
int CheckContent(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fmt::print(stderr, "error: content folder not found: {}\n", folder.string());
        return ExitInvalidContent;
    }
    auto loaded = game::ContentLoader::LoadFolder(folder);
    if (!loaded.Succeeded()) {
        for (const auto& problem : loaded.Errors)
            fmt::print("{}\n", problem);
        return ExitInvalidContent;
    }
    fmt::print("content OK: {}\n", loaded.Database->Summary());
    return ExitOk;
}

int Play(const CommandLine& line)
{
    std::error_code error;
    if (!fs::is_directory(line.ContentFolder, error)) {
        fmt::print(stderr, "error: content folder not found: {}\n", line.ContentFolder.string());
        return ExitInvalidContent;
    }
    // Content is checked before anything is changed or drawn: a broken file is a clear list and
    // exit 2. Opening a window takes far longer than reading the content, so in the plain window
    // run the two overlap (the content is read on a worker thread meanwhile); a run that changes
    // the save first (--fresh, --restore-backup) waits for the check, and the save-code commands
    // open no window at all.
    auto loading = std::async(std::launch::async, [folder = line.ContentFolder] {
        return game::ContentLoader::LoadFolder(folder);
    });
    const bool overlap = !line.Headless && !line.Fresh && !line.RestoreBackup && line.ExportSave.empty()
                         && line.ImportSave.empty();
    std::unique_ptr<engine::Platform> earlyPlatform;
    if (overlap)
        earlyPlatform = MakePlatform(line);
    auto loaded = loading.get();
    if (!loaded.Succeeded()) {
        fmt::print(stderr, "error: the content in {} is invalid:\n", line.ContentFolder.string());
        for (const auto& problem : loaded.Errors)
            fmt::print(stderr, "{}\n", problem);
        return ExitInvalidContent;
    }
    if (overlap && !earlyPlatform)
        return ExitRuntimeError;
    auto content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));

    engine::ApplicationOptions options;
    options.DataFolder = line.DataFolder.empty() ? engine::DefaultDataFolder() : line.DataFolder;
    options.Seed = line.Seed ? *line.Seed : FreshSeed();
    options.FixedDeltaTime = line.Headless || !line.Screenshot.empty() ? FixedStep : 0;
    options.TargetFrameRate = WindowFrameRate;
    options.AdsVideoSeconds = line.AdsSeconds;
    options.AdsInitSeconds = line.AdsInitSeconds;
    options.BackedUpFiles = game::SavedDocuments::FileNames();
    // Held for the whole run, and taken before anything in the folder changes: a second copy must not
    // write over this one's save, nor remove it with --fresh, nor restore a backup under it.
    std::string refusal;
    std::string lockWarning;
    const auto lock = engine::DataFolderLock::Acquire(options.DataFolder, refusal, lockWarning);
    if (!lock) {
        fmt::print(stderr, "error: {}\n", refusal);
        return ExitRuntimeError;
    }
    if (!lockWarning.empty())
        engine::Log::Warning(lockWarning);

    if (!line.ExportSave.empty())
        return SaveCodeCommands::Export(options.DataFolder, line.ExportSave);
    if (!line.ImportSave.empty())
        return SaveCodeCommands::Import(options.DataFolder, line.ImportSave);

    if (line.RestoreBackup) {
        if (!ListOrRestoreBackups(options.DataFolder, line.RestoreTime))
            return ExitRuntimeError;
        if (line.RestoreTime.empty())
            return ExitOk;
    }

    fmt::print("Seed: {}\n", options.Seed);
    std::fflush(stdout);

    if (line.Fresh && !RemoveSettingsStore(options.DataFolder))
        return ExitRuntimeError;

    auto platform = earlyPlatform ? std::move(earlyPlatform) : MakePlatform(line);
    if (!platform)
        return ExitRuntimeError;

    engine::Application app(options, std::move(platform));
    game::RegisterGameScenes(app, content);
    app.LoadSceneNow(game::BootSceneIndex);

    if (line.Headless) {
        app.StepFrames(line.Frames);
        app.SendQuit();
        return ExitOk;
    }

    if (!line.Screenshot.empty()) {
        // At least one frame, so there is a presented picture to save.
        const int frames = std::max(1, static_cast<int>(std::lround(line.After / FixedStep)));
        app.StepFrames(frames);
        std::string reason;
        const bool saved = app.Display().SaveScreenshot(line.Screenshot, &reason);
        app.SendQuit();
        if (!saved) {
            fmt::print(stderr, "error: could not save the screenshot {}: {}\n", line.Screenshot.string(), reason);
            return ExitRuntimeError;
        }
        fmt::print("Saved {} after {} s of game time\n", line.Screenshot.string(), frames * FixedStep);
        return ExitOk;
    }

    return app.Run(line.QuitAfter ? *line.QuitAfter : std::numeric_limits<double>::infinity());
}

} // namespace

int RunGame(int argc, char** argv)
{
    CommandLine line;
    CLI::App cli{"Civic Idle: run the city's services, one station at a time.", "civic-idle"};
    cli.add_option("--data-dir", line.DataFolder, "Folder that keeps the saved progress")
        ->type_name("DIR");
    cli.add_option("--content", line.ContentFolder, "Design and scene data folder")
        ->type_name("DIR")
        ->capture_default_str();
    std::uint64_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the run's random generator (default: a fresh one)")
                           ->type_name("N")
                           ->check(CommandLineChecks::Seed());
    auto* fresh = cli.add_flag("--fresh", line.Fresh,
                               "Start from a new save: removes the saved settings in the data folder first (its "
                               "backups stay)");
    auto* restore = cli.add_option("--restore-backup", line.RestoreTime,
                                   "Without TIME: list the backups of the data folder and exit. With TIME (as "
                                   "listed): put that backup back, keeping the replaced save aside, and play")
                        ->type_name("TIME")
                        ->expected(0, 1);
    cli.add_option("--ads-seconds", line.AdsSeconds, "Length of a rewarded video in seconds")
        ->type_name("S")
        ->check(CommandLineChecks::FiniteRange(0, MaxAdSeconds))
        ->capture_default_str();
    cli.add_option("--ads-init-seconds", line.AdsInitSeconds, "How long the ads service takes to start, in seconds")
        ->type_name("S")
        ->check(CommandLineChecks::FiniteRange(0, MaxAdSeconds))
        ->capture_default_str();
    auto* headless = cli.add_flag("--headless", line.Headless, "Run without a window (needs --frames)");
    auto* frames = cli.add_option("--frames", line.Frames, "With --headless: run N steps of 1/60 s, then exit")
                       ->type_name("N")
                       ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    auto* screenshot = cli.add_option("--screenshot", line.Screenshot, "Save a PNG of the window to FILE, then exit")
                           ->type_name("FILE");
    auto* after = cli.add_option("--after", line.After, "With --screenshot: game seconds to play before saving")
                      ->type_name("SECONDS")
                      ->check(CommandLineChecks::FiniteRange(0, MaxScreenshotSeconds));
    double quitAfter = 0;
    auto* quit = cli.add_option("--quit-after", quitAfter,
                                "In the window: quit after SECONDS of wall time (0: once the first frame is shown)")
                     ->type_name("SECONDS")
                     ->check(CommandLineChecks::FiniteRange(0, MaxScreenshotSeconds));
    cli.add_option("--width", line.Width, "Window width in pixels")->type_name("W")->check(CLI::Range(1, MaxWindowSide));
    cli.add_option("--height", line.Height, "Window height in pixels")->type_name("H")->check(CLI::Range(1, MaxWindowSide));
    fs::path checkFolder;
    auto* check = cli.add_option("--check-content", checkFolder,
                                 "Check the content (of DIR, else of --content), print its problems and exit: 0 when "
                                 "valid, 2 when not")
                      ->type_name("[DIR]")
                      ->expected(0, 1);
    auto* exportSave = cli.add_option("--export-save", line.ExportSave,
                                      "Write the saved progress of the data folder as a save code to FILE and exit "
                                      "(no window)")
                           ->type_name("FILE");
    auto* importSave = cli.add_option("--import-save", line.ImportSave,
                                      "Replace the saved progress of the data folder with the save code in FILE "
                                      "(backed up first) and exit (no window)")
                           ->type_name("FILE");
    for (auto* saveCode : {exportSave, importSave}) {
        saveCode->excludes(headless);
        saveCode->excludes(screenshot);
        saveCode->excludes(fresh);
        saveCode->excludes(restore);
        saveCode->excludes(check);
    }
    exportSave->excludes(importSave);
    check->excludes(headless);
    check->excludes(screenshot);
    check->excludes(fresh);
    check->excludes(restore);
    check->excludes(quit);
    LogLevelOption::Add(cli, line.LogLevel);
    headless->needs(frames);
    frames->needs(headless);
    screenshot->needs(after);
    after->needs(screenshot);
    screenshot->excludes(headless);
    quit->excludes(headless);
    quit->excludes(screenshot);
    restore->excludes(fresh);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? ExitOk : ExitRuntimeError;
    }
    if (seedOption->count() > 0)
        line.Seed = seed;
    if (quit->count() > 0)
        line.QuitAfter = quitAfter;
    // A player's terminal shows what needs attention; headless runs (tests, scripts) show every line.
    LogLevelOption::Apply(line.LogLevel, line.Headless ? engine::LogLevel::Info : engine::LogLevel::Warning);
    line.RestoreBackup = restore->count() > 0;

    try {
        if (check->count() > 0)
            return CheckContent(checkFolder.empty() ? line.ContentFolder : checkFolder);
        return Play(line);
    } catch (const std::exception& e) {
        fmt::print(stderr, "error: {}\n", e.what());
        return ExitRuntimeError;
    }
}

} // namespace civic::app
