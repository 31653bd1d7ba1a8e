// Frames drawn and CPU time of the window game left alone, with the battery saver on and off.
//
// Each run opens the game's window (540x960, no vsync), loads the gameplay scene on a save past its
// first launch and runs the real-time loop as the game does (a frame, then sleep to the 120 fps
// target), touching nothing. The first IdleSeconds (10 s) are a lead-in, after which the saver holds
// the drawing down; the next 30 s are measured: frames drawn (presented), frames run (updates), game
// time, and the process's CPU time (user + system). The game clock must advance the same with and
// without the saver.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1200x2000x24" build/release/BatterySaverBench
#include "engine/Application.hpp"
#include "engine/BatterySaver.hpp"
#include "engine/Log.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/save/DevicePreferences.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"

#include <fmt/core.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

using namespace civic;

namespace {

namespace fs = std::filesystem;

constexpr double MeasuredSeconds = 30;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Result {
    std::uint64_t Drawn = 0;
    std::uint64_t Frames = 0;
    double GameSeconds = 0;
    double CpuSeconds = 0;
};

/// Runs the loop of Application::Run for `seconds` of wall time.
std::uint64_t RunFor(engine::Application& app, double seconds)
{
    std::uint64_t frames = 0;
    const double end = WallSeconds() + seconds;
    while (WallSeconds() < end) {
        const double start = WallSeconds();
        app.Step();
        ++frames;
        const double left = 1.0 / app.FrameTime().TargetFrameRate() - (WallSeconds() - start);
        if (left > 0)
            app.Display().Sleep(left);
    }
    return frames;
}

bool Measure(const std::shared_ptr<const game::ContentDatabase>& content, bool saver, Result& result)
{
    const fs::path folder = fs::temp_directory_path() / fmt::format("civic-battery-bench-{}", std::random_device{}());
    engine::SdlPlatformOptions window;
    window.Width = 540;
    window.Height = 960;
    window.VSync = false;
    window.ArtFolder = fs::path(CIVIC_CONTENT_DIR) / "art";
    std::string error;
    auto platform = engine::CreateSdlPlatform(window, &error);
    if (!platform) {
        fmt::print(stderr, "BatterySaverBench: no window: {}\n", error);
        return false;
    }
    {
        engine::ApplicationOptions options;
        options.DataFolder = folder;
        options.FixedDeltaTime = 0;
        options.TargetFrameRate = 60;
        options.KeepBackups = false;
        engine::Application app(options, std::move(platform));
        game::SaveManager::SetFirstTimePassed();
        game::SaveManager::SetTutorialPassed();
        game::DevicePreferences::SetBatterySaver(saver);
        game::RegisterGameScenes(app, content);
        app.LoadSceneNow(game::GameplaySceneIndex);
        RunFor(app, engine::BatterySaver::IdleSeconds + 0.5);

        const auto drawn = app.DrawnFrames();
        const double game = app.FrameTime().UnscaledTimeSinceStart();
        const double cpu = CpuSeconds();
        result.Frames = RunFor(app, MeasuredSeconds);
        result.CpuSeconds = CpuSeconds() - cpu;
        result.Drawn = app.DrawnFrames() - drawn;
        result.GameSeconds = app.FrameTime().UnscaledTimeSinceStart() - game;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return true;
}

} // namespace

int main()
{
    engine::Log::SetConsoleEnabled(false);
    auto loaded = game::ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    if (!loaded.Succeeded()) {
        fmt::print(stderr, "BatterySaverBench: the content does not load\n");
        return 1;
    }
    auto content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));
    Result off, on;
    if (!Measure(content, false, off) || !Measure(content, true, on))
        return 1;
    fmt::print("Window left alone for {:.0f} s after a {:.0f} s lead-in (540x960, the game's 120 fps target):\n",
               MeasuredSeconds, engine::BatterySaver::IdleSeconds);
    fmt::print("| battery saver | frames drawn | drawn per s | frames run | game time (s) | CPU time (s) | CPU % |\n");
    fmt::print("| --- | --- | --- | --- | --- | --- | --- |\n");
    for (const auto& [name, r] : {std::pair{"off", off}, std::pair{"on", on}})
        fmt::print("| {} | {} | {:.1f} | {} | {:.2f} | {:.2f} | {:.0f} |\n", name, r.Drawn, r.Drawn / MeasuredSeconds,
                   r.Frames, r.GameSeconds, r.CpuSeconds, 100 * r.CpuSeconds / MeasuredSeconds);
    fmt::print("CPU time with the saver: {:.0f} % of without\n", 100 * on.CpuSeconds / off.CpuSeconds);
    return 0;
}
