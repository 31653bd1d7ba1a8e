// Frame cost of the window game with the default city fully bought, at 1080x1920.
//
// First a save is built headless by playing the game's own operations: the simulator's bot buys
// and upgrades through the station panel while the cash is kept topped up, until every station is
// bought at its maximum level (which unlocks every zone). Then the gameplay scene is loaded from
// that save twice:
//   update  - Application::Step on the headless platform (game update; the world and UI still
//             walk their draw lists into the null renderer)
//   update (no cameras) - the same with the cameras off, as the simulator runs it
//   frame   - Application::Step on the SDL platform: update, draw and present
// Each is timed over `--frames` frames after `--warmup` frames; the table gives median and p95.
// The draw calls of the last warm-up frame of the SDL run are written to `--draws FILE`, which
// bench/plain-sdl/PlainSdlFrame replays with SDL alone.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1200x2000x24" build/release/WindowFrameBench
#include "app/common/SimBot.hpp"
#include "app/common/Simulator.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/Zone.hpp"

#include <fmt/core.h>
#include <fmt/os.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace civic;
using engine::Application;

namespace {

namespace fs = std::filesystem;

constexpr float Width = 1080;
constexpr float Height = 1920;
constexpr float Step = 1.0f / 60.0f;
/// Cash handed to the bot before every frame, far above any price of the default city.
constexpr double TopUp = 1e30;
/// The bot gives up after this much game time (the default city needs far less).
constexpr double MaxBuildSeconds = 4 * 3600;

struct Options {
    fs::path Content = CIVIC_CONTENT_DIR;
    fs::path SaveFolder; ///< kept when given; a temporary folder otherwise
    fs::path DrawsFile = "window-frame.draws";
    int Warmup = 300;
    int Frames = 600;
    std::string Driver = "opengl";
};

/// Forwards to another renderer and, while armed, keeps every call of the frame as a text line.
class RecordingRenderer final : public engine::Renderer {
public:
    explicit RecordingRenderer(engine::Renderer& inner) : _inner(inner) {}

    bool Armed = false;
    std::vector<std::string> Lines;

    engine::Vec2 OutputSize() const override { return _inner.OutputSize(); }
    void Clear(engine::Color color) override
    {
        if (Armed) {
            Lines.clear();
            Lines.push_back(fmt::format("C {} {} {} {}", color.r, color.g, color.b, color.a));
        }
        _inner.Clear(color);
    }
    void FillRect(const engine::Rect& p, engine::Color c) override
    {
        if (Armed)
            Lines.push_back(fmt::format("R {} {} {} {} {} {} {} {}", p.x, p.y, p.width, p.height, c.r, c.g, c.b, c.a));
        _inner.FillRect(p, c);
    }
    void DrawImage(std::string_view sprite, const engine::Rect& p, engine::Color c, const engine::FillSpec& fill,
                   float rotation) override
    {
        if (Armed)
            Lines.push_back(fmt::format("I {} {} {} {} {} {} {} {} {} {} 0 0 {} {} {} {}", p.x, p.y, p.width, p.height,
                                        c.r, c.g, c.b, c.a, rotation, static_cast<int>(fill.Method), fill.Amount,
                                        fill.Origin, fill.Clockwise ? 1 : 0, Name(sprite)));
        _inner.DrawImage(sprite, p, c, fill, rotation);
    }
    void DrawImageFlipped(std::string_view sprite, const engine::Rect& p, engine::Color c, float rotation, bool flipX,
                          bool flipY) override
    {
        if (Armed)
            Lines.push_back(fmt::format("I {} {} {} {} {} {} {} {} {} 0 {} {} 1 0 1 {}", p.x, p.y, p.width, p.height, c.r,
                                        c.g, c.b, c.a, rotation, flipX ? 1 : 0, flipY ? 1 : 0, Name(sprite)));
        _inner.DrawImageFlipped(sprite, p, c, rotation, flipX, flipY);
    }
    void DrawText(std::string_view utf8, const engine::Rect& p, const engine::TextStyle& s) override
    {
        if (Armed) {
            // One line per call: line breaks inside the text are written as \n.
            std::string text;
            for (char ch : utf8) {
                if (ch == '\n')
                    text += "\\n";
                else if (ch == '\\')
                    text += "\\\\";
                else
                    text += ch;
            }
            Lines.push_back(fmt::format("T {} {} {} {} {} {} {} {} {} {} {} {} {} {}", p.x, p.y, p.width, p.height,
                                        s.Tint.r, s.Tint.g, s.Tint.b, s.Tint.a, s.Size, static_cast<int>(s.Horizontal),
                                        static_cast<int>(s.Vertical), s.Bold ? 1 : 0, s.Wrap ? 1 : 0, text));
        }
        _inner.DrawText(utf8, p, s);
    }
    engine::Vec2 MeasureText(std::string_view utf8, float size, bool bold) override
    {
        return _inner.MeasureText(utf8, size, bold);
    }
    void SetClipRect(const std::optional<engine::Rect>& p) override
    {
        if (Armed)
            Lines.push_back(p ? fmt::format("K {} {} {} {}", p->x, p->y, p->width, p->height) : std::string("K -"));
        _inner.SetClipRect(p);
    }
    int DrawCount() const override { return _inner.DrawCount(); }

private:
    /// Sprite names have no spaces; an empty one is written as "-".
    static std::string Name(std::string_view sprite) { return sprite.empty() ? "-" : std::string(sprite); }

    engine::Renderer& _inner;
};

/// The SDL platform with its renderer seen through a RecordingRenderer.
class RecordingPlatform final : public engine::Platform {
public:
    explicit RecordingPlatform(std::unique_ptr<engine::Platform> inner)
        : _inner(std::move(inner)), _recorder(_inner->GetRenderer())
    {
    }
    RecordingRenderer& Recorder() { return _recorder; }

    bool IsHeadless() const override { return _inner->IsHeadless(); }
    void PollEvents(engine::PlatformEvents& events, engine::InputState& input) override
    {
        _inner->PollEvents(events, input);
    }
    engine::Renderer& GetRenderer() override { return _recorder; }
    void Present() override { _inner->Present(); }
    bool SaveScreenshot(const fs::path& file, std::string* error) override
    {
        return _inner->SaveScreenshot(file, error);
    }
    void Sleep(double seconds) override { _inner->Sleep(seconds); }

private:
    std::unique_ptr<engine::Platform> _inner;
    RecordingRenderer _recorder;
};

engine::ApplicationOptions AppOptions(const fs::path& folder)
{
    engine::ApplicationOptions options;
    options.DataFolder = folder;
    options.Seed = 1;
    options.FixedDeltaTime = Step;
    return options;
}

/// Loads the gameplay scene from the save in the application's folder with the wall clock at the
/// save's last login, so no time away is counted and no welcome-back window opens.
void LoadGameplay(Application& app, const std::shared_ptr<const game::ContentDatabase>& content)
{
    app.Wall().Set(engine::WallClock::TimePoint(app::Simulator::StartTime));
    if (!game::SaveManager::IsFirstTime())
        app.Wall().Set(game::SaveManager::GetLastLoginTime());
    app.Wall().SetAdvanceWithFrames(true);
    game::RegisterGameScenes(app, content);
    app.LoadSceneNow(game::GameplaySceneIndex);
}

struct CityState {
    int Stations = 0;
    int AtMax = 0;
    int Zones = 0;
    int ZonesUnlocked = 0;
    bool Complete() const { return Stations > 0 && AtMax == Stations && ZonesUnlocked == Zones; }
};

CityState Survey()
{
    CityState state;
    if (!game::GameplayManager::HasInstance())
        return state;
    for (const auto& zone : game::GameplayManager::Instance()->Zones()) {
        if (!zone)
            continue;
        ++state.Zones;
        if (zone->IsUnlocked())
            ++state.ZonesUnlocked;
        const game::StationPlace* station = zone->StationPlace();
        if (!station || !station->StationData())
            continue;
        ++state.Stations;
        if (station->IsBought() && !station->IsBoxMode() && station->IsMaxLevel())
            ++state.AtMax;
    }
    return state;
}

/// Plays the city to the end with the bot and saves it; returns the final state.
CityState BuildFullSave(const fs::path& folder, const std::shared_ptr<const game::ContentDatabase>& content)
{
    Application app(AppOptions(folder), std::make_unique<engine::HeadlessPlatform>(engine::Vec2(Width, Height)));
    // Buying an area is not a player operation of the game yet; the zones behind an area read its
    // purchase from the save, so the areas are marked bought there before the scene loads.
    for (const auto& area : content->City.AreaPlacements)
        game::SaveManager::SetAreaBought(std::string_view(area.Guid.ID()));
    LoadGameplay(app, content);
    for (engine::Camera* camera : app.FindObjectsOfType<engine::Camera>())
        camera->SetEnabled(false);
    app::SimBot bot(app::SimStrategy::Greedy);
    double now = 0;
    CityState state;
    for (int frame = 0; now < MaxBuildSeconds; ++frame) {
        if (game::GameplayManager::HasInstance() && game::GameplayManager::Instance()->CurrencyAmount() < TopUp)
            game::GameplayManager::Instance()->AddRawMoney(TopUp);
        app.Step();
        now = app.FrameTime().UnscaledTimeSinceStart();
        bot.Update(now);
        if (frame % 60 == 0) {
            state = Survey();
            if (state.Complete())
                break;
        }
    }
    // A few more seconds so the last box opening and its effects settle before the save is closed.
    app.StepFrames(300);
    state = Survey();
    fmt::print("save: {} of {} stations at max level, {} of {} zones unlocked, after {:.0f} s of game time "
               "({} purchases, {} upgrades, {} boxes)\n",
               state.AtMax, state.Stations, state.ZonesUnlocked, state.Zones, now, bot.Purchases(), bot.Upgrades(),
               bot.BoxesOpened());
    app.SendQuit();
    return state;
}

struct Stats {
    double Median = 0;
    double P95 = 0;
    double Mean = 0;
};

Stats Summarise(std::vector<double> ms)
{
    Stats stats;
    if (ms.empty())
        return stats;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (ms.size() - 1) + 0.5))]; };
    stats.Median = at(0.5);
    stats.P95 = at(0.95);
    for (double v : ms)
        stats.Mean += v;
    stats.Mean /= static_cast<double>(ms.size());
    return stats;
}

std::vector<double> TimeFrames(Application& app, int frames)
{
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        app.Step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
}

/// Runs the scene from a copy of the save, so every measurement starts from the same state.
fs::path CopySave(const fs::path& save, const fs::path& scratch)
{
    fs::remove_all(scratch);
    fs::create_directories(scratch.parent_path());
    fs::copy(save, scratch, fs::copy_options::recursive);
    return scratch;
}

Stats MeasureHeadless(const fs::path& folder, const std::shared_ptr<const game::ContentDatabase>& content,
                      const Options& options, bool cameras, int* draws)
{
    Application app(AppOptions(folder), std::make_unique<engine::HeadlessPlatform>(engine::Vec2(Width, Height)));
    LoadGameplay(app, content);
    if (!cameras)
        for (engine::Camera* camera : app.FindObjectsOfType<engine::Camera>())
            camera->SetEnabled(false);
    app.StepFrames(options.Warmup);
    const Stats stats = Summarise(TimeFrames(app, options.Frames));
    *draws = app.Display().GetRenderer().DrawCount();
    app.SendQuit();
    return stats;
}

bool MeasureWindow(const fs::path& folder, const std::shared_ptr<const game::ContentDatabase>& content,
                   const Options& options, Stats* stats, int* draws)
{
    engine::SdlPlatformOptions sdl;
    sdl.Width = static_cast<int>(Width);
    sdl.Height = static_cast<int>(Height);
    sdl.HighDpi = false;
    sdl.VSync = false; // the frame's own cost, not the display's refresh
    sdl.ArtFolder = options.Content / "art";
    sdl.RenderDriver = options.Driver;
    std::string error;
    auto inner = engine::CreateSdlPlatform(sdl, &error);
    if (!inner) {
        fmt::print(stderr, "error: no window ({}); run under xvfb-run\n", error);
        return false;
    }
    auto platform = std::make_unique<RecordingPlatform>(std::move(inner));
    RecordingPlatform& recording = *platform;
    Application app(AppOptions(folder), std::move(platform));
    LoadGameplay(app, content);
    app.StepFrames(options.Warmup - 1);
    recording.Recorder().Armed = true;
    app.Step();
    recording.Recorder().Armed = false;
    *stats = Summarise(TimeFrames(app, options.Frames));
    *draws = app.Display().GetRenderer().DrawCount();
    app.SendQuit();

    auto out = fmt::output_file(options.DrawsFile.string());
    out.print("# draw calls of one frame of the window game, {}x{}\n", Width, Height);
    out.print("# frame-median-ms {}\n", stats->Median);
    for (const auto& line : recording.Recorder().Lines)
        out.print("{}\n", line);
    return true;
}

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--content" && hasValue)
            options.Content = argv[++i];
        else if (arg == "--save-dir" && hasValue)
            options.SaveFolder = argv[++i];
        else if (arg == "--draws" && hasValue)
            options.DrawsFile = argv[++i];
        else if (arg == "--warmup" && hasValue)
            options.Warmup = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--frames" && hasValue)
            options.Frames = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--driver" && hasValue)
            options.Driver = argv[++i];
        // Anything else (such as tools/run-bench's Google Benchmark flags) is ignored.
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    auto loaded = game::ContentLoader::LoadFolder(options.Content);
    if (!loaded.Succeeded()) {
        fmt::print(stderr, "error: invalid content in {}\n", options.Content.string());
        return 2;
    }
    auto content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));

    const fs::path temp = fs::temp_directory_path() / fmt::format("civic-window-bench-{}", ::getpid());
    const fs::path save = options.SaveFolder.empty() ? temp / "save" : options.SaveFolder;
    fs::remove_all(save);
    fs::create_directories(save);
    if (!BuildFullSave(save, content).Complete()) {
        fmt::print(stderr, "error: the bot did not finish the city\n");
        return 1;
    }

    int headlessDraws = 0;
    int noCameraDraws = 0;
    int windowDraws = 0;
    const Stats update = MeasureHeadless(CopySave(save, temp / "run"), content, options, true, &headlessDraws);
    const Stats bare = MeasureHeadless(CopySave(save, temp / "run"), content, options, false, &noCameraDraws);
    Stats frame;
    const bool window = MeasureWindow(CopySave(save, temp / "run"), content, options, &frame, &windowDraws);
    fs::remove_all(temp);

    fmt::print("\n{} frames after {} warm-up frames, {}x{}, fixed step 1/60 s, SDL driver '{}'\n", options.Frames,
               options.Warmup, Width, Height, options.Driver);
    fmt::print("{:<40} {:>10} {:>10} {:>10} {:>8}\n", "measure", "median ms", "p95 ms", "mean ms", "draws/last");
    auto row = [](std::string_view name, const Stats& s, int draws) {
        fmt::print("{:<40} {:>10.3f} {:>10.3f} {:>10.3f} {:>8}\n", name, s.Median, s.P95, s.Mean, draws);
    };
    row("update, headless", update, headlessDraws);
    row("update, headless, cameras off", bare, noCameraDraws);
    if (!window)
        return 1;
    row("whole frame, SDL (update+draw+present)", frame, windowDraws);
    fmt::print("draw calls of one frame written to {}\n", options.DrawsFile.string());
    return 0;
}
