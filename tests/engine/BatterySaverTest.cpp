#include "engine/BatterySaver.hpp"

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::engine {
namespace {

constexpr float Frame = 1.0f / 60;

/// Headless, but its frames count as shown, as a window's do: a plain headless run draws nothing.
class ShowingPlatform : public HeadlessPlatform {
public:
    bool ShowsFrames() override { return true; }
};

std::unique_ptr<Application> MakeApp(float fixedDeltaTime)
{
    ApplicationOptions options;
    options.InMemorySettings = true;
    options.FixedDeltaTime = fixedDeltaTime;
    return std::make_unique<Application>(options, std::make_unique<ShowingPlatform>());
}

/// Counts the frames that ran and the game time they saw.
class FrameCounter : public Component {
public:
    int Updates = 0;

protected:
    void Update() override { ++Updates; }
};

/// A real-time application (as the window runs) stepped by hand at 60 frames a second.
class BatterySaverTest : public ::testing::Test {
protected:
    BatterySaverTest()
    {
        _app = MakeApp(0);
        _counter = &_app->CreateGameObject("Counter").AddComponent<FrameCounter>();
    }

    /// Frames drawn over `seconds` of 60 Hz frames.
    std::uint64_t DrawnOver(double seconds)
    {
        const auto before = _app->DrawnFrames();
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            _app->Step(Frame);
        return _app->DrawnFrames() - before;
    }

    void Touch()
    {
        _app->Inputs().FeedDown(1, {10, 10});
        _app->Step(Frame);
        _app->Inputs().FeedUp(1, {10, 10});
        _app->Step(Frame);
    }

    std::unique_ptr<Application> _app;
    FrameCounter* _counter = nullptr;
};

TEST_F(BatterySaverTest, IdleWindowDrawsThirtyFramesASecondWhileTheClockRunsInFull)
{
    _app->FramePacing().SetEnabled(true);
    EXPECT_EQ(DrawnOver(BatterySaver::IdleSeconds - 0.5), 570u); // full rate before the idle time is up
    DrawnOver(0.5);
    const int updatesBefore = _counter->Updates;
    const auto drawn = DrawnOver(20);
    EXPECT_GE(drawn, 598u);
    EXPECT_LE(drawn, 600u);
    // Every frame still ran, and the clock saw all of the time.
    EXPECT_EQ(_counter->Updates - updatesBefore, 1200);
    EXPECT_NEAR(_app->FrameTime().TimeSinceStart(), 30.0, 1e-3);

    Touch();
    EXPECT_EQ(DrawnOver(1), 60u); // input brings the full rate back at once
}

TEST_F(BatterySaverTest, TheSameRunWithTheSaverOffDrawsEveryFrameAndKeepsTheSameClock)
{
    EXPECT_EQ(DrawnOver(30), 1800u);
    EXPECT_EQ(_counter->Updates, 1800);
    EXPECT_NEAR(_app->FrameTime().TimeSinceStart(), 30.0, 1e-3);
}

TEST_F(BatterySaverTest, HiddenDrawsNothingAndUnfocusedAtMostThirty)
{
    _app->FramePacing().SetEnabled(true);
    _app->SendPause(true);
    EXPECT_EQ(DrawnOver(5), 0u);
    EXPECT_EQ(_counter->Updates, 300);
    _app->SendPause(false);
    EXPECT_EQ(DrawnOver(1), 60u);

    _app->SendFocus(false);
    const auto unfocused = DrawnOver(2);
    EXPECT_GE(unfocused, 59u);
    EXPECT_LE(unfocused, 60u);
    _app->SendFocus(true);
    EXPECT_EQ(DrawnOver(1), 60u);
}

TEST(BatterySaverRule, NeverPassesTheCapWhateverThePaceOfTheFrames)
{
    // A 144 Hz display, a jittery one and a slow one.
    for (double step : {1.0 / 144, 1.0 / 61, 1.0 / 45, 1.0 / 20}) {
        BatterySaver saver;
        saver.SetEnabled(true);
        int drawn = 0;
        const double start = BatterySaver::IdleSeconds;
        double now = start;
        for (int i = 0; now < start + 10; ++i, now += step * (i % 3 == 0 ? 0.9 : 1.05))
            drawn += saver.ShouldDraw(now) ? 1 : 0;
        EXPECT_LE(drawn, 10 * BatterySaver::SavingFrameRate + 1) << step;
        // And draws as many as it may: at least 20 a second when frames come at 30 a second or faster.
        EXPECT_GE(drawn, step <= 1.0 / 30 ? 200 : static_cast<int>(10 / step * 0.9)) << step;
    }
}

TEST(BatterySaverRule, FixedStepRunsDrawEveryFrame)
{
    auto app = MakeApp(Frame); // 60 fixed frames a second, as tests and screenshots run
    app->FramePacing().SetEnabled(true);
    for (int i = 0; i < 60 * 15; ++i)
        app->Step(Frame);
    EXPECT_EQ(app->DrawnFrames(), 900u);
}

} // namespace
} // namespace civic::engine
