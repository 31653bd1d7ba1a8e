#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/Time.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/ui/Image.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/cashfortrash/UITrashCash.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/hiddenobjects/HiddenObjectsTestWorld.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/BootScene.hpp"
#include "game/scenes/GameScenes.hpp"
#include "support/StandInScenes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

using namespace civic;
using engine::AdsService;
using engine::AdUnit;
using engine::LogLevel;

namespace {

// Has to match the application's frame time, which Options leaves at its default: 0.5 s of ads
// start-up takes 30 frames below.
constexpr float Step = 1.0f / 60.0f;

engine::ApplicationOptions Options(float initSeconds, float videoSeconds = 0)
{
    engine::ApplicationOptions options;
    options.AdsInitSeconds = initSeconds;
    options.AdsVideoSeconds = videoSeconds;
    return options;
}

/// The frame, counted from the ready frame, on which LoadNewScene finds the delay reached: it
/// checks, adds the frame's time and waits for the end of the frame, so in the ready frame it adds
/// twice (once when started, once at the frame's end) and once in every frame after.
int FramesAfterReadyUntilLoad(float delay)
{
    float time = game::LoadScene::InitialTime;
    int adds = 0;
    // Adds in float one step at a time, as the loading does, so both round alike; dividing the gap
    // by Step could be a frame off.
    while (!(time >= delay)) {
        time += Step;
        ++adds;
    }
    // With a start of 0.3, a delay of 0.31 takes one add (0.3167) and loads in the ready frame,
    // while 0.32 takes two (0.3333) and loads one frame later, because the second add comes only
    // at the frame's end.
    return adds <= 1 ? 0 : adds - 1;
}

} // namespace

// Shares its name with the class under test, which is therefore written as game::LoadScene
// throughout.
class LoadScene : public ::testing::Test {
protected:
    /// Registers the game's gameplay scene and a boot scene with `delay`, loads the boot scene,
    /// and records the frame of the ads service's ready notice.
    void Boot(float delay, float initSeconds, float videoSeconds = 0)
    {
        app.emplace(Options(initSeconds, videoSeconds));
        App().RegisterScene(game::BootSceneIndex, "Boot",
                            [delay](engine::Application& a) { game::BootScene::Build(a, {game::GameplaySceneIndex, delay}); });
        App().RegisterScene(game::GameplaySceneIndex, "Gameplay",
                            [](engine::Application& a) { a.CreateGameObject("StandInGameplay"); });
        // Added before the boot scene loads, so the notice cannot come first.
        Ads().AddReadyListener([this] { readyFrame = engine::Time::FrameCount(); });
        App().LoadSceneNow(game::BootSceneIndex);
        ASSERT_TRUE(game::LoadScene::HasInstance());
        bar = game::LoadScene::Instance()->FilledImage();
        ASSERT_NE(bar, nullptr);
    }
    engine::Application& App() { return app->App(); }
    AdsService& Ads() { return *App().GetSystem<AdsService>(); }
    void Frames(int n) { App().StepFrames(n); }
    /// Steps until the gameplay scene is up (at most `limit` frames); the frame it came up in.
    int FramesUntilGameplay(int limit = 1000)
    {
        // Gives up quietly at `limit`, so the returned frame means something only if the gameplay
        // scene is then active.
        for (int i = 0; i < limit && App().ActiveSceneIndex() != game::GameplaySceneIndex; ++i)
            Frames(1);
        return engine::Time::FrameCount();
    }

    engine::LogCapture log;
    std::optional<test::TestApp> app;
    engine::Image* bar = nullptr;
    int readyFrame = -1;
};

TEST_F(LoadScene, ShortDelayLoadsOnTheFirstStepAfterReady)
{
    // None of these is above the initial time of 0.3, so there is nothing to fill and loading
    // waits for the ads service alone.
    for (float delay : {0.3f, 0.1f, 0.0f}) {
        SCOPED_TRACE(delay);
        readyFrame = -1;
        Boot(delay, 0.5f);
        Frames(30); // started in frame 1; ready 0.5 s later, in frame 31
        EXPECT_EQ(readyFrame, -1);
        EXPECT_EQ(App().ActiveSceneIndex(), game::BootSceneIndex);
        Frames(1);
        EXPECT_EQ(readyFrame, 31);
        EXPECT_EQ(App().ActiveSceneIndex(), game::GameplaySceneIndex);
        EXPECT_FALSE(game::LoadScene::HasInstance()) << "the controller ends with its scene";
        app.reset();
    }
}

TEST_F(LoadScene, BarWaitsForTheAdsServiceThenFills)
{
    const float delay = 1.5f;
    Boot(delay, 0.5f);
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        // The bar starts at 0.3 / 1.5, a fifth full, and must not move before the ready notice.
        ASSERT_FLOAT_EQ(bar->FillAmount(), game::LoadScene::InitialTime / delay) << "frame " << frame;
    }
    Frames(1); // ready: one step when started and one at the end of the frame
    EXPECT_FLOAT_EQ(bar->FillAmount(), (game::LoadScene::InitialTime + 2 * Step) / delay);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->FillAmount(), (game::LoadScene::InitialTime + 3 * Step) / delay);
}

TEST_F(LoadScene, BarStaysWhileTheAdsServiceNeverStarts)
{
    Boot(1.5f, 1000);
    // 600 frames are 10 s, far past the 1.5 s delay: the time has to stand still, with no loading
    // on a timeout.
    Frames(600);
    EXPECT_EQ(App().ActiveSceneIndex(), game::BootSceneIndex);
    EXPECT_FLOAT_EQ(bar->FillAmount(), game::LoadScene::InitialTime / 1.5f);
}

TEST_F(LoadScene, GameplayLoadsOnTheFrameTheTimeReachesTheDelay)
{
    for (float delay : {0.31f, 0.32f, 0.5f, 1.5f, 2.0f}) {
        SCOPED_TRACE(delay);
        Boot(delay, 0);
        const int loadedIn = FramesUntilGameplay();
        ASSERT_EQ(App().ActiveSceneIndex(), game::GameplaySceneIndex);
        EXPECT_EQ(readyFrame, 2) << "started in frame 1, ready on the next";
        EXPECT_EQ(loadedIn, readyFrame + FramesAfterReadyUntilLoad(delay));
        app.reset();
    }
}

TEST_F(LoadScene, GameplayLoadsAfterTheMinimumTimeEvenWhenTheAdsServiceIsFast)
{
    Boot(1.5f, 0);
    const int loadedIn = FramesUntilGameplay();
    // 1.2 s of filling at 60 frames a second, give or take the rounding of the sum.
    EXPECT_GE(loadedIn, readyFrame + 70);
    // 1.2 s is 72 adds, and the ready frame makes two of them, so 71 frames is the expected count,
    // with one to spare each way.
    EXPECT_LE(loadedIn, readyFrame + 72);
}

TEST_F(LoadScene, OnlyTheRewardedUnitHoldsGameTime)
{
    Boot(0.3f, 0);
    Frames(2);
    struct Case {
        AdUnit Unit;
        std::optional<float> ScaleWhileOpen; // empty: unchanged
    };
    for (const Case& c : {Case{AdUnit::Interstitial, {}}, Case{AdUnit::Banner, {}}, Case{AdUnit::RewardedVideo, 0.0f}}) {
        SCOPED_TRACE(std::string(engine::ToString(c.Unit)));
        log.Clear();
        // Neither 0 nor 1, so a scale left alone can be told from one that was set. Closing sets 1
        // and does not bring back the earlier 0.5.
        engine::Time::SetTimeScale(0.5f);
        Ads().SimulateAdOpened(c.Unit);
        EXPECT_EQ(engine::Time::TimeScale(), c.ScaleWhileOpen.value_or(0.5f));
        Ads().SimulateAdClosed(c.Unit);
        EXPECT_EQ(engine::Time::TimeScale(), c.ScaleWhileOpen ? 1.0f : 0.5f);
        const bool rewarded = c.Unit == AdUnit::RewardedVideo;
        EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded Video Ad Opened"), rewarded ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded Video Ad Closed"), rewarded ? 1 : 0);
    }
}

TEST_F(LoadScene, EveryRewardResumesTimeAndSaysWhenNothingTakesIt)
{
    Boot(0.3f, 0);
    Frames(2);
    struct Case {
        const char* Placement;
        const char* LogLine; // null: the reward logs nothing
    };
    // The boot scene alone: no system that takes a reward is there, and the log says so.
    const std::array cases{
        Case{"claim_double_reward", "ADS REWARD: nothing granted for 'claim_double_reward', nothing in the scene takes it"},
        Case{"multiplier_timer_reward",
             "ADS REWARD: nothing granted for 'multiplier_timer_reward', nothing in the scene takes it"},
        Case{"ho_booster_reward", "ADS REWARD: nothing granted for 'ho_booster_reward', nothing in the scene takes it"},
        Case{"ho_failed", "ADS REWARD: nothing granted for 'ho_failed', nothing in the scene takes it"},
        Case{"rv_addKeys_reward", "ADS REWARD: nothing granted for 'rv_addKeys_reward', nothing in the scene takes it"},
        Case{"cash_for_trash_reward",
             "ADS REWARD: nothing granted for 'cash_for_trash_reward', nothing in the scene takes it"},
        Case{"unknown_placement", nullptr},
        Case{"Claim_Double_Reward", nullptr}, // compared exactly
        Case{"claim_double_reward ", nullptr},
        Case{"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Placement);
        log.Clear();
        // Starts from stopped time so that each reward, even one with an unknown placement, has to
        // set the scale to 1.
        engine::Time::SetTimeScale(0);
        Ads().SimulateReward(c.Placement);
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries())
            lines.push_back(entry.Message);
        // Compares the whole log, so an extra line fails too, and a placement that differs by case
        // or a trailing space has to pass in silence.
        EXPECT_EQ(lines, c.LogLine ? std::vector<std::string>{c.LogLine} : std::vector<std::string>{});
    }
}

TEST(LoadSceneRoutes, GameTableFollowsThePlacementOrder)
{
    std::vector<std::string_view> placements;
    for (const auto& route : game::LoadScene::RewardRoutes()) {
        placements.push_back(route.Placement);
        // RouteReward accepts a route without a grant and then only logs, so a null in the game's
        // table would report a reward nobody received.
        EXPECT_NE(route.Grant, nullptr) << route.Placement;
    }
    EXPECT_EQ(placements, (std::vector<std::string_view>{"claim_double_reward", "multiplier_timer_reward",
                                                         "ho_booster_reward", "ho_failed", "rv_addKeys_reward",
                                                         "cash_for_trash_reward"}));
}

namespace {
// The true result means the reward was taken, and RouteReward then logs the route's own line. The
// message here shows that the grant runs before that line.
bool GrantFirst()
{
    engine::Log::Info("grant first");
    return true;
}
bool GrantSecond()
{
    engine::Log::Info("grant second");
    return true;
}
bool GrantSilent()
{
    engine::Log::Info("grant silent");
    return true;
}
// False means nothing took the reward, so the route's own line is replaced by the "nothing
// granted" message.
bool GrantToNobody() { return false; }
} // namespace

TEST(LoadSceneRoutes, FirstMatchGrantsThenLogsAndStops)
{
    constexpr std::array<game::LoadScene::RewardRoute, 5> routes{{
        {"a", &GrantFirst, "line a"},
        {"a", &GrantSecond, "line a again"},
        {"b", &GrantSilent, ""},
        {"c", nullptr, "line c"},
        {"e", &GrantToNobody, "line e"},
    }};
    struct Case {
        const char* Placement;
        std::vector<std::string> Lines;
    };
    for (const Case& c : {Case{"a", {"grant first", "line a"}}, Case{"b", {"grant silent"}}, Case{"c", {"line c"}},
                          Case{"e", {"ADS REWARD: nothing granted for 'e', nothing in the scene takes it"}},
                          Case{"d", {}}, Case{"A", {}}}) {
        SCOPED_TRACE(c.Placement);
        engine::LogCapture log;
        game::LoadScene::RouteReward(c.Placement, routes);
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries())
            lines.push_back(entry.Message);
        EXPECT_EQ(lines, c.Lines);
    }
}

TEST_F(LoadScene, ListenersOutliveTheBootScene)
{
    // A video of 1 s lasts 60 frames, long enough to look at game time while it plays.
    Boot(0.3f, 0, 1);
    FramesUntilGameplay();
    ASSERT_EQ(App().ActiveSceneIndex(), game::GameplaySceneIndex);
    ASSERT_FALSE(game::LoadScene::HasInstance());
    App().CreateGameObject("GameplayManager").AddComponent<game::GameplayManager>();
    Frames(1);
    log.Clear();

    // A whole rewarded video played in the gameplay scene.
    Ads().ShowRewardedVideo("claim_double_reward");
    Frames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the video holds game time";
    const double gameTime = engine::Time::TimeSinceStart();
    Frames(30);
    // Half way through, game time has not moved. The video itself runs on real time, or it could
    // not end at scale 0.
    EXPECT_EQ(engine::Time::TimeSinceStart(), gameTime);
    Frames(30);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries())
        lines.push_back(entry.Message);
    // The reward comes before the close, and both are handled by listeners added by a controller
    // that no longer exists.
    EXPECT_EQ(lines, (std::vector<std::string>{"Rewarded Video Ad Opened", "ADS REWARD: Double Reward",
                                               "Rewarded Video Ad Closed"}));
}

TEST_F(LoadScene, BootSceneReplacedBeforeTheAdsServiceIsReady)
{
    Boot(1.5f, 0.5f);
    Frames(5);
    App().LoadScene(game::GameplaySceneIndex);
    // LoadScene takes effect with the next frame, unlike LoadSceneNow in Boot.
    Frames(1);
    ASSERT_FALSE(game::LoadScene::HasInstance());
    // 5 + 1 + 40 frames go well past frame 31, where the notice is due.
    Frames(40); // the ready notice must not reach the destroyed controller
    EXPECT_EQ(readyFrame, 31);
    EXPECT_EQ(App().ActiveSceneIndex(), game::GameplaySceneIndex);
    Ads().SimulateReward("ho_failed");
    // The controller was gone before the notice, so it did not add its reward listener; in the
    // test above it had, and that listener stayed.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "ADS REWARD")) << "routing starts only once ready";
}

TEST(GameScenes, BootLeadsToTheGameplayScene)
{
    test::TestApp app(Options(0.5f));
    test::RegisterBootAndStandInGameplay(app.App());
    app->LoadSceneNow(game::BootSceneIndex);
    EXPECT_EQ(app->ActiveSceneName(), "Boot");
    ASSERT_TRUE(game::LoadScene::HasInstance());
    EXPECT_EQ(game::LoadScene::Instance()->Index(), game::GameplaySceneIndex);
    EXPECT_GT(game::LoadScene::Instance()->Delay(), game::LoadScene::InitialTime);
    app->StepSeconds(3);
    EXPECT_EQ(app->ActiveSceneName(), "Gameplay");
}

TEST_F(LoadScene, StarsVideoAddsExactlyFiveStarsInTheGameplayScene)
{
    Boot(0.3f, 0);
    FramesUntilGameplay();
    auto& manager = App().CreateGameObject("GameplayManager").AddComponent<game::GameplayManager>();
    Frames(1);
    ASSERT_TRUE(game::GameplayManager::HasInstance());
    const double before = manager.Stars().Amount();

    Ads().SimulateReward("rv_addKeys_reward");
    EXPECT_EQ(manager.Stars().Amount(), before + 5);
    // No frame is stepped between the reward and this check, so the save happens within the grant.
    EXPECT_EQ(game::SaveManager::GetStars(), before + 5) << "saved at once";
    Ads().SimulateReward("unknown_placement");
    EXPECT_EQ(manager.Stars().Amount(), before + 5);
}

TEST_F(LoadScene, MiniGameRewardsReachTheirGrantsAndSayWhatTheyGranted)
{
    Boot(0.3f, 0);
    FramesUntilGameplay();
    test::HiddenObjectsTestWorld world(App());
    world.AddZone(10);
    auto& trash = App().CreateGameObject("CashForTrash").AddComponent<game::UITrashCash>();
    game::UITrashCash::RewardData stars;
    stars.Name = game::UITrashCash::RewardName::Stars;
    trash.SetRewardDatas({stars});
    world.Wake();
    auto& event = *world.event;
    // Read after Wake and compared as differences, so the test does not depend on the starting
    // stock.
    const int hints = event.HintCount();
    const int magnets = event.MagnetCount();

    log.Clear();
    Ads().SimulateReward("ho_booster_reward");
    EXPECT_EQ(event.HintCount(), hints + 2);
    EXPECT_EQ(event.MagnetCount(), magnets + 1);
    EXPECT_EQ(game::SaveManager::GetHints(), hints + 2) << "saved by the event";
    EXPECT_EQ(game::SaveManager::GetMagnets(), magnets + 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ADS REWARD: 2 hints and 1 magnet"));

    event.StartEvent(false);
    App().StepSeconds(test::HiddenObjectsTestWorld::Duration + 1);
    ASSERT_TRUE(event.IsTimedOut());
    Ads().SimulateReward("ho_failed");
    EXPECT_TRUE(event.IsRunning());
    // The event had nothing left, so the remaining time is just the seconds granted, read before
    // another frame runs.
    EXPECT_FLOAT_EQ(event.OutData()->TimeRemaing, game::HiddenObjectsEvent::MoreTimeSeconds);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ADS REWARD: 60 more seconds"));

    // Doubling pays only a won result that shows; with none, the log says nothing was granted.
    log.Clear();
    Ads().SimulateReward("cash_for_trash_reward");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "nothing granted for 'cash_for_trash_reward'"));
    trash.Show();
    trash.ShowResult(true);
    Ads().SimulateReward("cash_for_trash_reward");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ADS REWARD: cash for trash doubled"));
    // Paying out ends the result, so another reward would find no win to double.
    EXPECT_EQ(trash.Result(), game::UITrashCash::ResultState::None);
}
