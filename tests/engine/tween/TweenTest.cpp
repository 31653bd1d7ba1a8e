/*
 * Tests single tweens from creation to death: values, delay, loops, time scale, callbacks,
 * playback control, targets and links, and coroutines that wait for them. Most tests make a tween
 * on a local variable, let the application step a counted number of frames, and compare the value
 * with one worked out by hand. A new tween writes nothing until the next frame, and by default it
 * is dropped once it completes; tests that use it afterwards turn auto-kill off. One test works on
 * the tween core alone, without an application, to compare stepping with jumping.
 */
#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/ValueTweenCore.hpp"
#include "engine/tween/Tweens.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace civic;
using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;

namespace {

constexpr float Step = 0.125f; // exact in binary, so times add up without rounding

// Runs each test in its own application, so frame numbers and tween counts start afresh; the
// helpers below step it and make the usual tween.
class Tweening : public test::AppTest {
protected:
    void Run(int frames, float dt = Step)
    {
        for (int i = 0; i < frames; ++i)
            App().Step(dt);
    }

    /// A linear tween of `value` (read when it begins) to `end`.
    static Tween Linear(float& value, float end, float duration)
    {
        // Both lambdas hold a reference to `value`, so the tween has to end or be killed before
        // the variable goes out of scope.
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

// A component to own the waiting coroutines: they run on it and end when its game object is
// destroyed.
class Waiter : public engine::Component {
public:
    // One entry for each wait that ended, with the frame in which the coroutine went on.
    std::vector<std::string> Steps;

    // The handle is taken by value, so it lives in the coroutine's own frame and a temporary
    // passed by the caller stays usable after the first suspension.
    engine::Task<> Await(Tween tween)
    {
        // The result is true when the tween completed and false when it was killed first.
        const bool completed = co_await tween.AwaitCompletion();
        Steps.push_back((completed ? "completed@" : "killed@") + std::to_string(engine::Time::FrameCount()));
    }
};

} // namespace

TEST_F(Tweening, ReachesItsEndValueExactlyOnTheFrameItsTimeAddsUp)
{
    struct Case {
        float Duration;
        float Dt;
        int Frames;
    };
    // Frames is the step on which the duration is used up. Steps of 1/60 s and 0.1 s do not add up
    // exactly, yet 0.1 s must still take 6 frames and not 7. A duration of 0 ends on the first
    // step.
    const Case cases[] = {
        {0.25f, 1 / 60.0f, 15}, {0.1f, 1 / 60.0f, 6}, {0.7f, 0.1f, 7}, {1.0f, Step, 8}, {0.0f, 1 / 60.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.Duration) + ", dt " + std::to_string(c.Dt));
        // 0.1 → 0.7 is not exact in floats: start + change would miss the end.
        float value = 0.1f;
        int completions = 0;
        Tween tween = Linear(value, 0.7f, c.Duration).OnComplete([&] { ++completions; });
        for (int frame = 1; frame < c.Frames; ++frame) {
            App().Step(c.Dt);
            // The end value must not show up a frame early either.
            EXPECT_NE(value, 0.7f) << "frame " << frame;
            EXPECT_TRUE(tween.IsPlaying());
        }
        App().Step(c.Dt);
        EXPECT_EQ(value, 0.7f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        // Two more frames, to show that completion is not reported again.
        Run(2, c.Dt);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tweening, FirstMovesInTheFrameAfterItWasMadeWithTheDefaultEase)
{
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    // Making a tween writes nothing; the value first changes in the next step.
    EXPECT_EQ(value, 0);
    Run(4); // half-way
    EXPECT_FLOAT_EQ(value, engine::Evaluate(engine::DefaultEase, 0.5f));
    EXPECT_FLOAT_EQ(value, 0.75f); // OutQuad
}

TEST_F(Tweening, ValuesOfEveryKindReachTheirEnd)
{
    double d = 1;
    engine::Vec2 v2{};
    engine::Vec3 v3{1, 1, 1};
    engine::Color color = engine::Color::White();
    // An end of 1e15 needs real double arithmetic: the half-way value is 500000000000000.5, which
    // a float could not hold.
    Tweens::To([&] { return d; }, [&](double v) { d = v; }, 1e15, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](engine::Vec2 v) { v2 = v; }, engine::Vec2{2, -2}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](engine::Vec3 v) { v3 = v; }, engine::Vec3{3, 5, 7}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color::Clear(), 1.0f)
        .SetEase(Ease::Linear);
    Run(4);
    EXPECT_DOUBLE_EQ(d, 0.5 + 0.5e15);
    EXPECT_EQ(v2, (engine::Vec2{1, -1}));
    EXPECT_EQ(v3, (engine::Vec3{2, 3, 4}));
    EXPECT_EQ(color, (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    Run(4);
    EXPECT_EQ(d, 1e15);
    EXPECT_EQ(v2, (engine::Vec2{2, -2}));
    EXPECT_EQ(v3, (engine::Vec3{3, 5, 7}));
    EXPECT_EQ(color, engine::Color::Clear());
}

TEST_F(Tweening, CountingValueHasNoObjectBehindIt)
{
    std::vector<double> seen;
    // Gets its start as an argument, so there is no getter and nothing to target; each of the four
    // frames adds a quarter of the way.
    Tweens::Value(100.0, 200.0, 0.5f, [&](double v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Run(4);
    EXPECT_EQ(seen, (std::vector<double>{125, 150, 175, 200}));
}

TEST_F(Tweening, DelayWritesNothingAndTheStartIsReadWhenItEnds)
{
    float value = 0;
    int starts = 0;
    Tween tween = Linear(value, 1, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(1);
    EXPECT_EQ(starts, 0);
    value = 0.5f; // changed during the delay: the tween starts from here
    // Frame 4 ends the delay exactly: the tween starts there and reads 0.5, but has not moved yet.
    Run(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 0.5f);
    Run(2);
    // Two frames into the second it lasts: 0.5 + 0.25 · (1 − 0.5) = 0.625. Elapsed and Duration
    // leave the delay out.
    EXPECT_FLOAT_EQ(value, 0.625f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(tween.Duration(), 1);
    Run(6);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(starts, 1);
}

TEST_F(Tweening, LoopsRestartYoyoAndIncrement)
{
    struct Case {
        LoopType Type;
        int Loops;
        float Time;
        float Expected;
        bool Complete;
    };
    // Yoyo runs every other loop backwards: at 1.25 s the value is 1 − 0.25 = 0.75, and it ends on
    // 1 after three loops but on 0 after two. Incremental adds the whole change per loop, so 1.5 s
    // gives 1 + 0.5.
    const Case cases[] = {
        {LoopType::Restart, 3, 0.5f, 0.5f, false},     {LoopType::Restart, 3, 1.25f, 0.25f, false},
        {LoopType::Restart, 3, 3, 1, true},            {LoopType::Yoyo, 3, 1.25f, 0.75f, false},
        {LoopType::Yoyo, 3, 2.5f, 0.5f, false},        {LoopType::Yoyo, 3, 3, 1, true},
        {LoopType::Yoyo, 2, 2, 0, true},               {LoopType::Incremental, 3, 1.5f, 1.5f, false},
        {LoopType::Incremental, 3, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.Type)) + ", loops " + std::to_string(c.Loops) + ", t "
                     + std::to_string(c.Time));
        float value = 0;
        int steps = 0;
        bool completed = false;
        Linear(value, 1, 1).SetLoops(c.Loops, c.Type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            completed = true;
        });
        Run(static_cast<int>(c.Time / 0.25f), 0.25f);
        EXPECT_FLOAT_EQ(value, c.Expected);
        EXPECT_EQ(completed, c.Complete);
        // The last loop counts as a step too, so a finished tween has as many steps as loops.
        // Before that it is the number of whole loops passed: 2 at 2.5 s.
        EXPECT_EQ(steps, c.Complete ? c.Loops : static_cast<int>(c.Time));
        // Cases that stop part-way leave a tween that still refers to this pass's locals.
        Tweens::KillAll();
    }
}

TEST_F(Tweening, EndlessLoopsNeverComplete)
{
    float value = 0;
    Tween tween = Linear(value, 1, 1).SetLoops(-1, LoopType::Yoyo);
    Run(81); // 10.125 s: loop 10 going up
    EXPECT_FLOAT_EQ(value, 0.125f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
    // An endless tween has no end to jump to, so Complete leaves it playing and only Kill stops
    // it.
    tween.Complete();
    EXPECT_TRUE(tween.IsPlaying());
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweening, UnscaledTimeRunsWhileTheTimeScaleIsZero)
{
    float scaled = 0;
    float unscaled = 0;
    Linear(scaled, 1, 0.5f);
    Tween real = Linear(unscaled, 1, 0.5f).SetUpdate(true);
    // Only the tween made with SetUpdate(true) moves from here on, as it follows real time.
    engine::Time::SetTimeScale(0);
    Run(2);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Run(2);
    EXPECT_EQ(unscaled, 1);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(scaled, 0);
    engine::Time::SetTimeScale(0.5f);
    // At half speed two frames bring 0.125 s, a quarter of the 0.5 s duration; the frames spent at
    // scale 0 added nothing.
    Run(2);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
}

TEST_F(Tweening, RelativeEndIsAChangeFromTheStart)
{
    float value = 2;
    // The 3 is added to the start instead of being the end: 2 + 3 = 5.
    Linear(value, 3, 0.5f).SetRelative();
    Run(4);
    EXPECT_EQ(value, 5);
}

TEST_F(Tweening, CallbacksComeInLifeOrder)
{
    float value = 0;
    std::vector<std::string> trace;
    Linear(value, 1, 0.25f)
        .OnStart([&] { trace.push_back("start"); })
        .OnUpdate([&] { trace.push_back("update " + std::to_string(value)); })
        .OnComplete([&] { trace.push_back("complete"); })
        .OnKill([&] { trace.push_back("kill"); });
    // The tween is over after two frames; the other two show that nothing is called after "kill".
    Run(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "update 0.500000", "update 1.000000", "complete", "kill"}));
}

TEST_F(Tweening, KillCompletesOnlyWhenAsked)
{
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "Kill(true)" : "Kill(false)");
        float value = 0;
        int completions = 0;
        int kills = 0;
        Tween tween = Linear(value, 1, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        Run(4);
        // Kill(true) goes to the end and reports completion before the kill, while Kill(false)
        // leaves the value at 0.5. OnKill runs once in both cases.
        tween.Kill(complete);
        EXPECT_EQ(value, complete ? 1.0f : 0.5f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tween.IsActive());
        Run(4);
        EXPECT_EQ(value, complete ? 1.0f : 0.5f);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(Tweening, DiesWithItsTargetWithoutTouchingIt)
{
    auto& object = App().CreateGameObject("mover");
    float value = 0;
    int writes = 0;
    int kills = 0;
    // Passing the object first makes it the tween's target, so the tween ends with it.
    Tween tween = Tweens::To(object, [&] { return value; },
                             [&](float v) {
                                 value = v;
                                 ++writes;
                             },
                             1.0f, 1.0f)
                      .OnKill([&] { ++kills; });
    Run(2);
    App().Destroy(&object); // gone at the end of the next frame, usable until then
    Run(1);
    // Counted after the object's last frame, in which the tween was still allowed to write.
    const int writesBeforeDeath = writes;
    Run(3);
    EXPECT_EQ(writes, writesBeforeDeath);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    // Kill(true) would normally write the end value, but the tween is already dead, so the count
    // must not change.
    tween.Kill(true); // nothing left to do
    EXPECT_EQ(writes, writesBeforeDeath);
}

TEST_F(Tweening, DiesWithItsLink)
{
    auto& owner = App().CreateGameObject("owner");
    float value = 0;
    // A link ties the tween's life to the object in the same way a target does, but searches by
    // target do not find it.
    Tween tween = Linear(value, 1, 1).SetLink(owner);
    EXPECT_FALSE(Tweens::IsTweening(owner)) << "a link is not a target";
    Run(2);
    App().Destroy(&owner);
    Run(2);
    EXPECT_FALSE(tween.IsActive());
    const float frozen = value;
    Run(4);
    EXPECT_EQ(value, frozen);
}

TEST_F(Tweening, KillByTargetStopsEveryTweenOnItOnly)
{
    auto& a = App().CreateGameObject("a");
    auto& b = App().CreateGameObject("b");
    float va = 0, vb = 0, vc = 0;
    Linear(va, 1, 1).SetTarget(a);
    Tween onB = Linear(vb, 1, 1).SetTarget(b);
    auto sequence = Tweens::CreateSequence();
    sequence.Append(Linear(vc, 1, 1).SetTarget(a));
    Run(2);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Two, because the search also reaches the tween inside the sequence.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    const float frozen = vc;
    Run(2);
    EXPECT_EQ(vc, frozen);
    EXPECT_TRUE(sequence.IsActive()) << "the sequence itself does not target a";
    EXPECT_TRUE(onB.IsPlaying());
    // What is left is the tween on b and the sequence; completing them takes vb to 1.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(vb, 1);
    EXPECT_EQ(Tweens::System().Count(), 0);
}

TEST_F(Tweening, PlaybackControls)
{
    float value = 0;
    int completions = 0;
    // With auto-kill off the tween stays after completing, which the Restart near the end relies
    // on.
    Tween tween = Linear(value, 1, 1).SetAutoKill(false).OnComplete([&] { ++completions; });
    Run(2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Pause();
    Run(2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    Run(1);
    EXPECT_FLOAT_EQ(value, 0.375f);
    // Goto writes the value at once, without waiting for a frame, and leaves the tween paused.
    tween.Goto(0.75f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    Run(1);
    EXPECT_FLOAT_EQ(value, 0.75f) << "Goto pauses";
    // The second argument keeps it playing, so the next frame goes on from 0.25 to 0.375.
    tween.Goto(0.25f, true);
    Run(1);
    EXPECT_FLOAT_EQ(value, 0.375f);
    // Also pauses: the frame that follows leaves the value at 0. Restart goes back in the same way
    // but plays.
    tween.Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(tween.Elapsed(), 0);
    Run(1);
    EXPECT_EQ(value, 0);
    tween.Restart();
    Run(1);
    EXPECT_FLOAT_EQ(value, 0.125f);
    // Acts at once: the value and the callback are both there before another frame runs.
    tween.Complete();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsActive()) << "auto-kill is off";
    EXPECT_TRUE(tween.IsComplete());
    tween.Restart();
    EXPECT_EQ(value, 0);
    Run(8);
    EXPECT_EQ(value, 1);
    // Each run to the end counts, once through Complete and once by playing all eight frames.
    EXPECT_EQ(completions, 2);
}

TEST_F(Tweening, HandleOutlivesItsTween)
{
    float value = 0;
    int writes = 0;
    Tween tween = Tweens::To([&] { return value; },
                             [&](float v) {
                                 value = v;
                                 ++writes;
                             },
                             1.0f, 0.25f);
    Run(2);
    ASSERT_FALSE(tween.IsActive());
    const int done = writes;
    // The tween is gone, but the handle still takes every call and does nothing. The callback
    // would fail the test if one of them brought the tween back.
    tween.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
    tween.Restart();
    tween.Goto(0.1f, true);
    tween.Complete();
    tween.Play();
    tween.Kill(true);
    Run(4);
    EXPECT_EQ(writes, done);
    EXPECT_FALSE(tween.IsPlaying());

    // A handle that never had a tween behaves the same way and reports a duration of 0.
    Tween empty;
    empty.SetEase(Ease::Linear).Kill(true);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.Duration(), 0);
}

TEST_F(Tweening, CallbacksMayStartAndKillTweens)
{
    float first = 0, second = 0;
    Tween next;
    // The callback adds a tween while the system is going through its tweens, so the new one has
    // to wait for the next frame.
    Linear(first, 1, 0.25f).OnComplete([&] { next = Linear(second, 1, 0.25f); });
    Run(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "made during the pass: moves from the next frame";
    Run(1);
    EXPECT_FLOAT_EQ(second, 0.5f);

    float a = 0, b = 0;
    // Ends every tween, including the one whose callback is running, in the middle of the pass;
    // the pass must cope and leave nothing behind.
    Linear(a, 1, 1).OnUpdate([] { Tweens::KillAll(); });
    Tween other = Linear(b, 1, 1);
    Run(2);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(Tweens::System().Count(), 0);
}

TEST_F(Tweening, AwaitingResumesAfterCompletionOrKill)
{
    auto& waiter = App().CreateGameObject("waiter").AddComponent<Waiter>();
    float value = 0;
    Run(1); // frame 1
    waiter.StartCoroutine(waiter.Await(Linear(value, 1, 0.25f)));
    Tween killed = Linear(value, 1, 1);
    waiter.StartCoroutine(waiter.Await(killed));
    // Without this the tween would be gone after completing, and the test needs one that is
    // complete but still there when the wait begins.
    Tween kept = Linear(value, 1, 0).SetAutoKill(false);
    Run(1); // frame 2: `kept` completes
    killed.Kill();
    waiter.StartCoroutine(waiter.Await(kept)); // already complete: resumes at once
    EXPECT_EQ(waiter.Steps, (std::vector<std::string>{"completed@2"}));
    // The killed tween is noticed on frame 3. The 0.25 s tween ends on frame 3 as well, but after
    // the waiting coroutines were checked, so its wait ends on frame 4.
    Run(2);
    // Checked like Until, after Update: the 0.25 s tween completes in frame 3's tween pass.
    EXPECT_EQ(waiter.Steps, (std::vector<std::string>{"completed@2", "killed@3", "completed@4"}));
}

TEST_F(Tweening, AwaitingOwnerDestroyedIsNeverResumed)
{
    auto& waiter = App().CreateGameObject("waiter").AddComponent<Waiter>();
    float value = 0;
    Tween tween = Linear(value, 1, 0.5f);
    waiter.StartCoroutine(waiter.Await(tween));
    Run(1);
    // Takes the coroutine with it but not the tween, which has neither target nor link to the
    // waiter and so still reaches 1. The waiter itself must not be read after this.
    App().Destroy(&waiter.GetGameObject());
    Run(8);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(App().RunningCoroutineCount(), 0);
}

TEST(TweenCore, SteppedLoopsShowWhatAJumpToTheSameTimeShows)
{
    // Stepping reuses the last loop split where it cannot differ; a fresh tween sent straight to
    // the same playhead works it out from nothing. Both must show the same value, bit for bit.
    std::mt19937 rng(4242);
    // The random numbers come from a fixed seed, so a failing frame comes up again when the test
    // is repeated with the same standard library.
    for (LoopType loops : {LoopType::Yoyo, LoopType::Restart, LoopType::Incremental}) {
        const float duration = std::uniform_real_distribution(0.1f, 2.0f)(rng);
        // Builds both sides alike, so they can differ only in how they got to their time. The
        // loops are endless, so no playhead lies past the end.
        auto make = [&](float& value) {
            auto core = std::make_shared<engine::ValueTweenCore<float>>([&value] { return value; },
                                                                        [&value](float v) { value = v; }, 10.0f, duration);
            core->SetEase(Ease::InOutSine, engine::DefaultOvershoot, 0);
            core->SetDelay(0.3f);
            core->SetLoops(-1, loops);
            return core;
        };
        float stepped = 0;
        auto walker = make(stepped);
        double playhead = 0;
        for (int frame = 0; frame < 800; ++frame) {
            double dt = std::uniform_real_distribution(0.0, 0.1)(rng);
            // Holds for frame 0 and then every 113th, eight times in 800 frames; the other steps
            // are at most 0.1 s and often stay within one loop.
            if (frame % 113 == 0)
                dt = std::uniform_real_distribution(0.0, 3.0 * duration)(rng); // past several loops at once
            walker->Advance(dt);
            // Summed from the same steps in the same order, in double; a float sum would drift and
            // send the jumper to a slightly different time.
            playhead += dt;
            float jumped = 0;
            // Made anew for each frame, so it carries nothing over from an earlier jump.
            auto jumper = make(jumped);
            jumper->GotoTime(playhead);
            // Compares bytes because == would treat 0.0 and −0.0 as the same. The first difference
            // stops the test.
            ASSERT_EQ(std::memcmp(&stepped, &jumped, sizeof stepped), 0)
                << "frame " << frame << ": " << stepped << " vs " << jumped;
        }
    }
}

TEST_F(Tweening, ATweenKilledByAnotherOnesCallbackIsDroppedByTheEndOfThePass)
{
    auto& system = *App().GetSystem<engine::TweenSystem>();
    float a = 0;
    float b = 0;
    // Both tweens last 10 s, so neither can end by itself within the two frames run here.
    Tween later = Linear(b, 1, 10);
    Linear(a, 1, 10).OnUpdate([&] { later.Kill(false); });
    // The victim was made first: the pass has passed it when the killer's callback runs.
    Run(2);
    EXPECT_FALSE(later.IsActive());
    // Only the killer is left: the victim is removed from the system's list, not just marked as
    // dead.
    EXPECT_EQ(system.Count(), 1);
}
