/*
 * Drives sequences through a real application frame by frame and checks when their items fire and
 * what they write. Most tests build a timeline from Linear tweens, intervals and Mark callbacks,
 * advance it with Run, then compare the recorded "what@frame" strings or the tweened floats.
 * Tweens read and write local variables by reference, so a tween still running at the end of a
 * loop pass is killed before its variable goes away. Later tests cover nesting, refusal of tweens
 * that come too late, and what happens when a sequence or a target dies.
 */
#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace civic;
using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;

namespace {

// An eighth of a second is exact in binary, so sums of steps hit times such as 0.5 s on the
// expected frame and results can be compared with ==.
constexpr float Step = 0.125f;

class Sequences : public test::AppTest {
protected:
    void Run(int frames, float dt = Step)
    {
        for (int i = 0; i < frames; ++i)
            App().Step(dt);
    }

    // The tween keeps a reference to `value`, which must outlive it. The start is read when the
    // tween's turn comes, so chained tweens carry on from wherever the value then is.
    static Tween Linear(float& value, float end, float duration)
    {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    /// Records "what@frame".
    std::function<void()> Mark(std::string what)
    {
        // The frame number is read when the callback runs, not when Mark is called; `what` is
        // copied into the callback.
        return [this, what] { trace.push_back(what + "@" + std::to_string(engine::Time::FrameCount())); };
    }

    std::vector<std::string> trace;
};

} // namespace

TEST_F(Sequences, InsertedItemsFireOnTheFrameTheirTimeIsReached)
{
    struct Case {
        float At;
        float Dt;
        // Number of steps until At is first reached: 0.22 s takes 14 steps of 1/60 s, since 13
        // reach only 0.2167 s. Time 0 still needs the first step.
        int Frame;
    };
    // 0.2, 0.22 and 0.01 are the squash animation's step times; 1/60 s does not add up exactly.
    const Case cases[] = {{0.5f, Step, 4}, {0.2f, 1 / 60.0f, 12}, {0.22f, 1 / 60.0f, 14}, {0.01f, 1 / 60.0f, 1},
                          {0, 1 / 60.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.At));
        trace.clear();
        float value = 0;
        Sequence sequence = Tweens::CreateSequence();
        sequence.InsertCallback(c.At, Mark("callback"));
        sequence.Insert(c.At, Linear(value, 1, 0.1f).OnStart(Mark("start")));
        // Makes the sequence longer than the frames run below, so its completion plays no part in
        // the result.
        sequence.AppendInterval(1);
        // The two extra frames would show an item firing twice. The frame counter runs on from
        // case to case, so the expected frame is counted back from the current one.
        for (int i = 0; i < c.Frame + 2; ++i)
            App().Step(c.Dt);
        const std::string frame = "@" + std::to_string(engine::Time::FrameCount() - 2);
        EXPECT_EQ(trace, (std::vector<std::string>{"callback" + frame, "start" + frame}));
        // The tween still refers to this pass's `value`, which is about to go out of scope.
        sequence.Kill();
    }
}

TEST_F(Sequences, TimelineOrderCallbacksAndCompletion)
{
    float value = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.InsertCallback(0.5f, Mark("half"));
    // Its start at 0.25 s puts the tween ahead of the callback at 0.5 s that was placed earlier,
    // so "end" comes before "half" on frame 4.
    sequence.Insert(0.25f, Linear(value, 1, 0.25f).OnStart(Mark("start")).OnComplete(Mark("end")));
    sequence.InsertCallback(0, Mark("zero"));
    sequence.AppendCallback(Mark("last"));
    sequence.OnComplete(Mark("complete"));
    EXPECT_EQ(sequence.Length(), 0.5f);
    Run(3);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(3);
    // At equal times, items come in the order they were placed.
    EXPECT_EQ(trace, (std::vector<std::string>{"zero@1", "start@2", "end@4", "half@4", "last@4", "complete@4"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(Sequences, AppendJoinAndIntervalsPlaceTweens)
{
    float a = 0, b = 0, c = 0;
    Sequence sequence = Tweens::CreateSequence();
    // Before the last call, a covers 0 to 0.5 s, b starts with it, and c covers 0.75 to 1 s.
    // PrependInterval shifts all of them by 0.5 s, so a and b start on frame 4 and c runs from
    // frame 10 to 12.
    sequence.Append(Linear(a, 1, 0.5f).OnStart(Mark("a")))
        .Join(Linear(b, 1, 0.25f).OnStart(Mark("b")))
        .AppendInterval(0.25f)
        .Append(Linear(c, 1, 0.25f).OnStart(Mark("c")).OnComplete(Mark("c done")))
        .PrependInterval(0.5f);
    EXPECT_EQ(sequence.Length(), 1.5f);
    EXPECT_EQ(sequence.Duration(), 1.5f);
    Run(12);
    EXPECT_EQ(trace, (std::vector<std::string>{"a@4", "b@4", "c@10", "c done@12"}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
}

TEST_F(Sequences, ChainedTweensOfOneValueHandOver)
{
    auto& box = App().CreateGameObject("box").GetTransform();
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(engine::DOScale(box, 0.5f, 0.25f).SetEase(Ease::Linear));
    sequence.Append(engine::DOScale(box, 1.5f, 0.5f).SetEase(Ease::Linear)); // starts from 0.5, not from 1
    std::vector<float> seen;
    // Two frames take the scale from 1 to 0.5, and four more take it to 1.5 in steps of 0.25. Had
    // the second tween read its start when it was made, frame 3 would show 1.125.
    for (int i = 0; i < 6; ++i) {
        Run(1);
        seen.push_back(box.LocalScale().x);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.75f, 1, 1.25f, 1.5f}));
}

TEST_F(Sequences, LoopsReplayTheWholeTimeline)
{
    struct Case {
        LoopType Type;
        float Time;
        float Expected;
        int Callbacks; ///< passes over the callback at 1 s
    };
    // a: 0 → 1 over [0, 1]; b: 1 → 3 over [1, 2]; two loops.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 0.5f, 0}, {LoopType::Restart, 1.5f, 2, 1}, {LoopType::Restart, 2.5f, 0.5f, 1},
        {LoopType::Restart, 4, 3, 2},       {LoopType::Yoyo, 2.5f, 2, 1},    {LoopType::Yoyo, 3.5f, 0.5f, 2},
        {LoopType::Yoyo, 4, 0, 2},
    };
    // Yoyo plays the second loop backwards: at 2.5 s the timeline stands at 4 − 2.5 = 1.5 s, where
    // b is half-way from 1 to 3, hence 2. Passing the callback backwards counts as well, so it has
    // run twice by 3.5 s.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Type == LoopType::Yoyo ? "yoyo at " : "restart at ") + std::to_string(c.Time));
        float value = 0;
        int callbacks = 0;
        Sequence sequence = Tweens::CreateSequence();
        sequence.Append(Linear(value, 1, 1)).Append(Linear(value, 3, 1)).InsertCallback(1, [&] { ++callbacks; });
        sequence.SetLoops(2, c.Type);
        Run(static_cast<int>(c.Time / 0.25f), 0.25f);
        EXPECT_FLOAT_EQ(value, c.Expected);
        EXPECT_EQ(callbacks, c.Callbacks);
        EXPECT_EQ(sequence.IsActive(), c.Time < 4);
        sequence.Kill();
    }
}

TEST_F(Sequences, UnscaledSequenceRunsWhileTheTimeScaleIsZero)
{
    float real = 0, scaled = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.AppendInterval(0.25f).Append(Linear(real, 1, 0.5f)).SetUpdate(true);
    Sequence frozen = Tweens::CreateSequence();
    frozen.Append(Linear(scaled, 1, 0.5f));
    // Steps still bring real time, which the first sequence follows through SetUpdate(true). The
    // other gets no time but is not paused, so it still reports that it is playing.
    engine::Time::SetTimeScale(0);
    Run(4);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_EQ(scaled, 0);
    Run(2);
    EXPECT_EQ(real, 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_TRUE(frozen.IsPlaying());
}

TEST_F(Sequences, NestedSequencePlaysOnItsParentsClock)
{
    float x = 0, y = 0;
    Sequence inner = Tweens::CreateSequence();
    inner.AppendInterval(0.25f).Append(Linear(x, 1, 0.25f).OnStart(Mark("x")));
    Sequence outer = Tweens::CreateSequence();
    // Appending takes the inner sequence over, and its times then count from 0.5 s: its 0.25 s
    // interval ends at 0.75 s, so x starts on frame 6.
    outer.Append(Linear(y, 1, 0.5f)).Append(inner).AppendCallback(Mark("outer end"));
    Run(1);
    EXPECT_EQ(Tweens::System().Count(), 1) << "only the outer sequence runs on its own";
    Run(7);
    EXPECT_EQ(trace, (std::vector<std::string>{"x@6", "outer end@8"}));
    EXPECT_EQ(x, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, EaseAppliesToTheWholeTimeline)
{
    float value = 0;
    Sequence sequence = Tweens::CreateSequence();
    // The ease bends the sequence's own clock: half-way through, the timeline stands at 0.5² =
    // 0.25 s, and the linear child shows just that.
    sequence.Append(Linear(value, 1, 1)).SetEase(Ease::InQuad);
    Run(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Run(4);
    EXPECT_EQ(value, 1);
}

TEST_F(Sequences, InstantStepsAndEmptySequences)
{
    float value = 1;
    Sequence sequence = Tweens::CreateSequence();
    // The tween has no duration, so the value jumps to 5 in the first frame. On the way back it
    // stays 5 until the timeline reaches 0 again, at 1 s, and only then returns to 1.
    sequence.Append(Linear(value, 5, 0)).AppendInterval(0.5f).SetLoops(2, LoopType::Yoyo);
    Run(1);
    EXPECT_EQ(value, 5);
    Run(6); // back before the instant step
    EXPECT_EQ(value, 5);
    Run(1);
    EXPECT_EQ(value, 1);

    bool done = false;
    // No handle is kept; the tween system runs the sequence by itself, and an empty one completes
    // in its first frame.
    Tweens::CreateSequence().OnComplete([&] { done = true; });
    Run(1);
    EXPECT_TRUE(done);
}

TEST_F(Sequences, RefusesLateAndUsedTweens)
{
    float value = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(value, 1, 1));
    Tween running = Linear(value, 2, 1);
    // This one frame starts both the sequence and the free tween, which is what makes the two
    // Append calls below be refused.
    Run(1);
    sequence.Append(Linear(value, 3, 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "A sequence that has started takes nothing more; tween ignored"), 1);
    EXPECT_EQ(sequence.Length(), 1);
    Sequence other = Tweens::CreateSequence();
    other.Append(running);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A tween that has started or belongs to a sequence"));
    EXPECT_EQ(other.Length(), 0);
    // Refusal leaves the tween as it was: it goes on playing by itself.
    EXPECT_TRUE(running.IsPlaying());
}

TEST_F(Sequences, KillingASequenceKillsItsTweens)
{
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "Kill(true)" : "Kill(false)");
        float a = 0, b = 0;
        int kills = 0;
        Sequence sequence = Tweens::CreateSequence();
        Tween first = Linear(a, 1, 1).OnKill([&] { ++kills; });
        sequence.Append(first).Append(Linear(b, 1, 1).OnKill([&] { ++kills; }));
        Run(2);
        // After 0.25 s the first tween is at 0.25 and the second has not begun. Kill(false) leaves
        // both values there; Kill(true) takes both to their ends. Either way each child reports
        // its kill once, even the one that never started.
        sequence.Kill(complete);
        EXPECT_EQ(kills, 2);
        EXPECT_FALSE(first.IsActive());
        EXPECT_EQ(a, complete ? 1.0f : 0.25f);
        EXPECT_EQ(b, complete ? 1.0f : 0.0f);
    }
}

TEST_F(Sequences, ChildWhoseTargetDiedIsSkipped)
{
    auto& doomed = App().CreateGameObject("doomed");
    auto& kept = App().CreateGameObject("kept");
    int kills = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(engine::DOMoveX(doomed.GetTransform(), 10, 1).OnKill([&] { ++kills; }))
        .Join(engine::DOMoveX(kept.GetTransform(), 10, 1).SetEase(Ease::Linear));
    Run(2);
    App().Destroy(&doomed);
    // Together with the two frames before, this makes the full second: the other child must still
    // reach 10 and the sequence must still finish.
    Run(6);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(kept.GetTransform().Position().x, 10);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(Sequences, DiesWithItsTarget)
{
    auto& panel = App().CreateGameObject("panel");
    float value = 0;
    bool killed = false;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(value, 1, 1)).SetTarget(panel);
    sequence.OnKill([&] { killed = true; });
    Run(2);
    App().Destroy(&panel);
    Run(2);
    EXPECT_TRUE(killed);
    // Read two frames after Destroy, because the panel lives to the end of the next frame and the
    // value may still move until then.
    const float frozen = value;
    Run(4);
    EXPECT_EQ(value, frozen);
}
