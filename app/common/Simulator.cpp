#include "app/common/Simulator.hpp"

#include "app/common/SimRecorder.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/documents/SavedDocuments.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/Zone.hpp"

#include <algorithm>
#include <cmath>

namespace civic::app {
namespace {

/// Counts the warnings and errors logged while it lives.
class LogCounter : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override
    {
        if (entry.Level == engine::LogLevel::Warning)
            ++Warnings;
        else if (entry.Level == engine::LogLevel::Error)
            ++Errors;
    }
    int Warnings = 0;
    int Errors = 0;
};

std::vector<SimStationRow> StationRows(const game::ContentDatabase& content)
{
    std::vector<SimStationRow> rows;
    if (!game::GameplayManager::HasInstance())
        return rows;
    const auto& zones = game::GameplayManager::Instance()->Zones();
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const game::StationPlace* station = zones[i] ? zones[i]->StationPlace() : nullptr;
        if (!station || !station->StationData())
            continue;
        SimStationRow row;
        row.ZoneName = zones[i]->ZoneName();
        row.StationId = i < content.City.Zones.size() ? content.City.Zones[i].StationPlace.StationId : std::string();
        row.Bought = station->IsBought();
        row.Level = station->CurrentLevel();
        row.MaxLevel = station->StationData()->MaxLevel();
        row.Slots = station->SlotCount();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

Simulator::Simulator(SimulatorOptions options, std::shared_ptr<const game::ContentDatabase> content)
    : _options(std::move(options)), _content(std::move(content))
{
}

SimResult Simulator::Run()
{
    auto counter = std::make_shared<LogCounter>();
    auto registration = engine::Log::AddSink(counter);

    engine::ApplicationOptions options;
    options.DataFolder = _options.DataFolder;
    options.Seed = _options.Seed;
    options.FixedDeltaTime = _options.Step;
    options.BackedUpFiles = game::SavedDocuments::FileNames();
    engine::Application app(options, std::make_unique<engine::HeadlessPlatform>());

    // A continued save picks up at its last login, so the run adds no time away of its own. The
    // clock is set first: a save without a login time reads the clock's own time back.
    app.Wall().Set(engine::WallClock::TimePoint(StartTime));
    if (!game::SaveManager::IsFirstTime())
        app.Wall().Set(game::SaveManager::GetLastLoginTime());
    app.Wall().SetAdvanceWithFrames(true);

    game::GameplayScene::Register(app, _content);
    app.LoadSceneNow(game::GameplaySceneIndex);
    // Nobody looks at a headless run: without a camera the world and its canvases are not drawn,
    // which is most of a frame's work.
    for (engine::Camera* camera : app.FindObjectsOfType<engine::Camera>())
        camera->SetEnabled(false);

    const auto wallStart = std::chrono::steady_clock::now();
    const auto total = static_cast<long long>(std::llround(_options.Hours * 3600.0 / _options.Step));
    SimBot bot(_options.Strategy);
    SimRecorder recorder;
    long long frames = 0;
    int breaks = 0;
    const double sessionSeconds = _options.SessionMinutes * 60;
    double nextBreak = sessionSeconds;
    // The first frame runs the start sequence, which restores the saved cash.
    if (total > 0) {
        app.Step();
        ++frames;
        recorder.Attach(app.FrameTime().UnscaledTimeSinceStart());
    }
    for (; frames < total && !app.QuitRequested(); ++frames) {
        app.Step();
        const double now = app.FrameTime().UnscaledTimeSinceStart();
        bot.Update(now);
        recorder.Update(now);
        // A break at the very end would be offered back to nobody.
        if (sessionSeconds > 0 && now >= nextBreak && frames + 1 < total) {
            // Away: the background notice, wall-clock time passing without frames, and the return.
            app.SendPause(true);
            app.Wall().Advance(std::chrono::duration<double>(_options.AwayMinutes * 60));
            app.SendPause(false);
            ++breaks;
            nextBreak = now + sessionSeconds;
        }
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    SimResult result;
    result.Strategy = std::string(ToString(_options.Strategy));
    result.Seed = _options.Seed;
    result.Step = _options.Step;
    result.Frames = frames;
    result.SimulatedSeconds = app.FrameTime().UnscaledTimeSinceStart();
    result.WallSeconds = wallSeconds;
    if (auto* gameplay = game::GameplayManager::HasInstance() ? game::GameplayManager::Instance() : nullptr) {
        result.Cash = gameplay->CurrencyAmount();
        result.Gems = gameplay->Gems().Amount();
    }
    result.Stations = StationRows(*_content);
    recorder.Fill(result, result.SimulatedSeconds);
    result.Purchases = bot.Purchases();
    result.Upgrades = bot.Upgrades();
    result.BoxesOpened = bot.BoxesOpened();
    result.Breaks = breaks;
    result.OfflineClaims = bot.OfflineClaims();
    result.OfflineEarned = bot.OfflineEarned();
    result.TasksClaimed = bot.TasksClaimed();
    result.AreasBought = bot.AreasBought();
    result.UpgradeItemsBought = bot.UpgradeItemsBought();
    result.Marked = bot.Marked();
    bot.Collector().Fill(result);
    result.TutorialShown = bot.TutorialShown();
    result.TutorialEndedAt = bot.TutorialEndedAt();
    bot.MiniGames().Fill(result);
    result.NewThings.insert(result.NewThings.end(), bot.NewThings().begin(), bot.NewThings().end());
    std::stable_sort(result.NewThings.begin(), result.NewThings.end(),
                     [](const SimPurchase& a, const SimPurchase& b) { return a.Seconds < b.Seconds; });

    recorder.Detach();
    app.SendQuit();
    result.Warnings = counter->Warnings;
    result.Errors = counter->Errors;
    return result;
}

} // namespace civic::app
