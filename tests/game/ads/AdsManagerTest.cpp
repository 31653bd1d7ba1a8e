/*
 * Checks how the double-income boost is earned, counted down, shown on the HUD button and carried
 * over a restart. Session builds the managers and the button in one test application and sends
 * rewards straight through the game's route table, with no video played. Restart tests run two
 * applications in turn on one data folder: the first leaves a timer and an exit time in Settings,
 * the second reads them at a wall clock set before its managers are made.
 */
#include "game/ads/AdsManager.hpp"

#include "engine/Clock.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Settings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/ads/DoubleIncomeRewardButton.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/scenes/BoostButtonLayout.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

using namespace std::chrono_literals;
using TimePoint = engine::WallClock::TimePoint;

// 01:00 UTC on this day is the moment Central European time falls back from two hours ahead to
// one, the same change of offset the pause test makes.
const TimePoint Now = TimePoint(std::chrono::sys_days(std::chrono::year{2026} / 10 / 25)) + 1h;

/// Quarter-second steps keep five-minute boosts short to run; every step is exact in binary.
engine::ApplicationOptions Options()
{
    engine::ApplicationOptions options;
    // One frame is 0.25 s, so a 300 s boost runs 1200 frames and a test can stop on an exact
    // remainder such as 1.25 s.
    options.FixedDeltaTime = 0.25f;
    return options;
}

/// One run of the game: the gameplay manager, the ad-boost manager and the HUD button. The start
/// sees the wall clock at `now`; from then on the clock moves with the frames.
struct Session {
    explicit Session(TimePoint now, std::filesystem::path dataFolder = {}) : app(Options(), std::move(dataFolder))
    {
        app->Wall().Set(now);
        manager = &test::MakeGameplayManager(app.App());
        auto& canvas = engine::CreateCanvas(app.App(), "Hud");
        button = &BoostButtonLayout::Build(app.App(), *canvas.GetGameObject().GetTransformAs<engine::RectTransform>());
        ads = AdsManager::Instance();
        // Both listeners are added before the first frame, so a start or end announced during it
        // is counted.
        ads->OnTimerStarted().Add([this](float remaining, float max) { started.emplace_back(remaining, max); });
        ads->OnTimerEnded().Add([this] { ++ended; });
        app->StepFrames(1);
        app->Wall().SetAdvanceWithFrames(true);
    }

    void Reward() { LoadScene::RouteReward(LoadScene::MultiplierTimerRewardPlacement, LoadScene::RewardRoutes()); }
    const std::string& ButtonText() const { return button->TimerText()->GetText(); }
    float ButtonFill() const { return button->FillImage()->FillAmount(); }

    test::TestApp app;
    GameplayManager* manager = nullptr;
    DoubleIncomeRewardButton* button = nullptr;
    AdsManager* ads = nullptr;
    // One (time left, cap) pair for each start notice; extending a running boost gives a notice
    // too.
    std::vector<std::pair<float, float>> started;
    int ended = 0;
};

class AdsManagerTest : public ::testing::Test {
protected:
    engine::LogCapture log;
};

TEST_F(AdsManagerTest, AQuitTimeCenturiesAgoLeavesTheBoostOff)
{
    // The folder is declared outside the inner scope so that it outlives the first application and
    // hands its saved settings to the second.
    test::TempDir data;
    {
        test::TestApp first({}, data.Path());
        engine::Settings::SetFloat(AdsManager::TimerKey, 200);
        // More than 292 years before now: the span in nanoseconds does not fit in 64 bits.
        engine::Settings::SetString(AdsManager::ExitTimeKey, "1700-01-01T00:00:00Z");
    }
    Session s(Now, data.Path());
    // About 327 years is 1.03e19 ns, past the 64-bit limit of 9.22e18, and would wrap to a
    // negative span. A negative span counts as a clock set back, which would give all 200 s back.
    EXPECT_EQ(s.ads->RemainingTime(), 0);
    EXPECT_TRUE(s.started.empty());
}

TEST_F(AdsManagerTest, AStoredTimeBeyondTheCapIsClampedWithAWarning)
{
    test::TempDir data;
    {
        test::TestApp first({}, data.Path());
        first->Wall().Set(Now);
        engine::Settings::SetFloat(AdsManager::TimerKey, 1e9f);
        engine::Settings::SetString(AdsManager::ExitTimeKey, engine::IsoUtcText(Now));
    }
    Session s(Now, data.Path());
    // The exit time equals `Now`, so no time away is taken off and the result is the cap of 3600,
    // less under a second.
    EXPECT_GT(s.ads->RemainingTime(), 3599);
    EXPECT_LE(s.ads->RemainingTime(), 3600);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "stored value of 'AdsManager_Timer' is 1000000000, outside 0 to 3600; using 3600"));
}

TEST_F(AdsManagerTest, TwoRewardsMakeTenMinutesAndRaiseTheMultiplierOnce)
{
    Session s(Now);
    s.Reward();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ADS REWARD: Boost"), 1);
    EXPECT_FLOAT_EQ(s.ads->RemainingTime(), 300);
    EXPECT_FLOAT_EQ(s.manager->RevenueMultiplier(), 2);
    s.Reward();
    EXPECT_FLOAT_EQ(s.ads->RemainingTime(), 600);
    EXPECT_FLOAT_EQ(s.manager->RevenueMultiplier(), 2) << "an extension does not raise it again";
    EXPECT_EQ(s.started, (std::vector<std::pair<float, float>>{{300.0f, 3600.0f}, {600.0f, 3600.0f}}));
    EXPECT_EQ(s.ButtonText(), "10:00");
    EXPECT_FLOAT_EQ(s.ButtonFill(), 600.0f / 3600);

    s.app->StepSeconds(1);
    EXPECT_FLOAT_EQ(s.ads->RemainingTime(), 599);
    EXPECT_EQ(s.ButtonText(), "09:59");
}

TEST_F(AdsManagerTest, ThirteenRewardsStopAtAnHour)
{
    Session s(Now);
    // Twelve rewards of 300 s already make 3600, so the thirteenth would reach 3900 without the
    // cap.
    for (int i = 0; i < 13; ++i)
        s.Reward();
    EXPECT_FLOAT_EQ(s.ads->RemainingTime(), 3600);
    EXPECT_FLOAT_EQ(s.started.back().first, 3600);
    EXPECT_FLOAT_EQ(s.manager->RevenueMultiplier(), 2);
    EXPECT_EQ(s.ButtonText(), "60:00") << "a full hour is not shown as 00:00";
    EXPECT_FLOAT_EQ(s.ButtonFill(), 1);
}

TEST_F(AdsManagerTest, BoostEndingAfterAnUpgradeLeavesTheUpgradesMultiplier)
{
    Session s(Now);
    s.Reward();
    s.manager->AddRevenueMultiplier(0.5f); // an upgrade bought while the boost runs
    // The parts add up: 1 as the base, 1 from the boost and 0.5 from the upgrade. The end of the
    // boost must take off its own 1 and leave 1.5, not put back the value from before it.
    EXPECT_FLOAT_EQ(s.manager->RevenueMultiplier(), 2.5f);

    s.app->StepSeconds(298.75);
    EXPECT_FLOAT_EQ(s.ads->RemainingTime(), 1.25f);
    EXPECT_EQ(s.ButtonText(), "00:01");
    // Steps from 1.25 s to exactly 1 s, where the button goes blank although the boost still runs.
    s.app->StepFrames(1);
    EXPECT_EQ(s.ButtonText(), "") << "the last second is not shown";
    EXPECT_FLOAT_EQ(s.ButtonFill(), 0);
    EXPECT_TRUE(s.ads->IsTimerRunning());

    // Six frames for the 1 s that is left: the time has to stop at 0 and the end notice has to
    // come just once.
    s.app->StepSeconds(1.5);
    EXPECT_FALSE(s.ads->IsTimerRunning());
    EXPECT_EQ(s.ads->RemainingTime(), 0);
    EXPECT_EQ(s.ended, 1);
    EXPECT_FLOAT_EQ(s.manager->RevenueMultiplier(), 1.5f);
    EXPECT_FALSE(s.button->IsTimerActive());

    // A new boost after the end starts again from five minutes.
    s.Reward();
    EXPECT_FLOAT_EQ(s.ads->RemainingTime(), 300);
    EXPECT_FLOAT_EQ(s.manager->RevenueMultiplier(), 2.5f);
}

TEST_F(AdsManagerTest, TheCountdownStandsStillWhileAVideoHoldsTime)
{
    Session s(Now);
    s.Reward();
    engine::Time::SetTimeScale(0);
    // These are 120 frames with game time stopped; a countdown on real time would fall to 270.
    s.app->StepSeconds(30);
    EXPECT_FLOAT_EQ(s.ads->RemainingTime(), 300);
    EXPECT_EQ(s.ButtonText(), "05:00");
    engine::Time::SetTimeScale(1);
}

TEST_F(AdsManagerTest, TheBoostLeftAtQuitResumesLessTheTimeAway)
{
    struct Row {
        const char* name;
        engine::WallClock::TimePoint::duration away;
        float resumed; // 0: no boost
    };
    // Each first run quits with 200 s left: 50 s away leaves 150, 250 s away leaves nothing, and a
    // negative span counts as zero, so setting the clock back adds no time.
    const Row rows[] = {
        {"restart 50 s later", 50s, 150},
        {"restart 250 s later", 250s, 0},
        {"clock set back an hour", -1h, 200},
        {"clock set back by 30 s", -30s, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir data;
        TimePoint quitAt;
        {
            Session first(Now, data.Path());
            first.Reward();
            first.app->StepSeconds(100);
            ASSERT_FLOAT_EQ(first.ads->RemainingTime(), 200);
            quitAt = engine::Clock::UtcNow();
            first.app->SendQuit();
        }
        Session second(quitAt + row.away, data.Path());
        EXPECT_FLOAT_EQ(second.ads->RemainingTime(), row.resumed);
        EXPECT_EQ(second.ads->IsTimerRunning(), row.resumed > 0);
        // 2 and not 3: the raise from the first run does not carry over on top of the one made on
        // resuming.
        EXPECT_FLOAT_EQ(second.manager->RevenueMultiplier(), row.resumed > 0 ? 2 : 1);
        EXPECT_EQ(second.button->IsTimerActive(), row.resumed > 0) << "the button follows a resumed boost";
    }
}

TEST_F(AdsManagerTest, PauseAndFocusLossSaveTheTimerInUtc)
{
    struct Row {
        const char* name;
        void (*leave)(engine::Application&);
    };
    const Row rows[] = {
        {"pause", [](engine::Application& app) { app.SendPause(true); }},
        {"focus loss", [](engine::Application& app) { app.SendFocus(false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir data;
        TimePoint leftAt;
        {
            Session first(Now, data.Path());
            // Local time is two hours ahead and changes while the game is away; the save is in UTC.
            first.app->Wall().SetLocalOffset(120min);
            first.Reward();
            first.app->StepSeconds(10);
            leftAt = engine::Clock::UtcNow();
            row.leave(first.app.App());
            EXPECT_FLOAT_EQ(engine::Settings::GetFloat(AdsManager::TimerKey), 290);
            const std::string exitText = engine::Settings::GetString(AdsManager::ExitTimeKey);
            EXPECT_EQ(exitText, engine::IsoUtcText(leftAt));
            EXPECT_TRUE(exitText.ends_with('Z')) << exitText;
            // The phone ends the game without a quit notice.
        }
        Session second(leftAt + 40s, data.Path());
        second.app->Wall().SetLocalOffset(60min);
        EXPECT_FLOAT_EQ(second.ads->RemainingTime(), 250);
    }
}

TEST_F(AdsManagerTest, DamagedSavedValuesNeverMakeALongerBoost)
{
    struct Row {
        const char* name;
        float timer;
        const char* exitTime;
        float resumed;
        // Covers only the warning about the exit time; a timer above the cap is reported in other
        // words.
        bool warns;
    };
    // The last two rows save an exit time equal to `Now`, so no time away is taken off and the
    // result depends on the timer value alone.
    const Row rows[] = {
        {"exit time that is not a date", 200, "Sunday, 25 October", 0, true},
        {"time left above the cap", 1e9f, "2026-10-25T01:00:00Z", 3600, false},
        {"negative time left", -5, "2026-10-25T01:00:00Z", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir data;
        {
            test::TestApp store(Options(), data.Path());
            engine::Settings::SetFloat(AdsManager::TimerKey, row.timer);
            engine::Settings::SetString(AdsManager::ExitTimeKey, row.exitTime);
        }
        log.Clear();
        Session s(Now, data.Path());
        EXPECT_FLOAT_EQ(s.ads->RemainingTime(), row.resumed);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "AdsManager: saved exit time"), row.warns);
    }
}

TEST(DoubleIncomeRewardButton, FormatsWholeMinutesAndSecondsLeft)
{
    // Seconds are cut, not rounded (299.9 is 4 min 59), minutes do not wrap at 60, and negative
    // input gives 00:00.
    const std::pair<float, const char*> rows[] = {
        {299.9f, "04:59"}, {300, "05:00"}, {61, "01:01"}, {59.99f, "00:59"}, {3600, "60:00"}, {0, "00:00"}, {-3, "00:00"},
    };
    for (const auto& [seconds, text] : rows)
        EXPECT_EQ(DoubleIncomeRewardButton::FormatTimeRemaining(seconds), text) << seconds;
}

} // namespace
} // namespace civic::game
