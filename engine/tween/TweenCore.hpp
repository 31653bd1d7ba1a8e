#pragma once

#include "engine/Object.hpp"
#include "engine/tween/Ease.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace civic::engine {

/// How a tween with more than one loop plays its later loops.
enum class LoopType {
    /// Every loop plays from the start value to the end value.
    Restart,
    /// Odd loops play backwards (the ease mirrored in time), so two loops end where they began.
    Yoyo,
    /// Every loop starts where the previous one ended and adds the same change again. Sequences
    /// play Incremental loops as Restart.
    Incremental,
};

/// The facility's default ease, used by every tween that does not set one. Sequences are the
/// exception: their own timeline is linear unless SetEase is called on them, so that children keep
/// their absolute times.
constexpr Ease DefaultEase = Ease::OutQuad;

/// The shared state behind a Tween handle: timing, loops, options, callbacks and the playhead.
/// Kinds of tween derive from it and say how to capture their start (Begin) and how to show a point
/// of a loop (RenderLoop). Game code holds Tween handles and never uses this class directly; engine
/// helpers that add a kind of tween (UI fades) derive from it or, simpler, use Tweens::To.
///
/// The playhead `_time` counts seconds from the tween's start, delay included, up to
/// FullDuration(). Top-level tweens are moved by the TweenSystem; tweens inside a sequence are moved
/// by the sequence.
class TweenCore {
public:
    explicit TweenCore(float duration, Ease defaultEase = DefaultEase);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- options (meant to be set before the tween starts) --------------------------------------
    void SetEase(Ease ease, float overshootOrAmplitude, float period);
    void SetDelay(float seconds);
    /// `count` < 0 loops forever; 0 counts as 1.
    void SetLoops(int count, LoopType type);
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
    void SetRelative(bool relative) { _relative = relative; }
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    void SetTarget(const Object& target) { _target = target.Token(); }
    void SetLink(const Object& link) { _link = link.Token(); }
    void SetOnStart(std::function<void()> cb) { Callbacks().OnStart = std::move(cb); }
    void SetOnUpdate(std::function<void()> cb) { Callbacks().OnUpdate = std::move(cb); }
    void SetOnStepComplete(std::function<void()> cb) { Callbacks().OnStepComplete = std::move(cb); }
    void SetOnComplete(std::function<void()> cb) { Callbacks().OnComplete = std::move(cb); }
    void SetOnKill(std::function<void()> cb) { Callbacks().OnKill = std::move(cb); }
    /// Counted up whenever this tween is killed or handed to a sequence (the host's list drops
    /// such tweens only after that happened).
    void SetEndCounter(std::uint64_t* counter) { _endCounter = counter; }

    // --- control --------------------------------------------------------------------------------
    /// One frame of a top-level tween: moves the playhead by `dt` unless paused, complete or nested.
    void Advance(double dt);
    /// Moves the playhead to `time` (clamped to 0..FullDuration) and shows that state, firing the
    /// callbacks passed on the way. Kills the tween instead when its target or link is gone.
    void GotoTime(double time);
    void Pause() { _paused = true; }
    void Play() { _paused = false; }
    /// Back to the start (start values shown again, the delay waited again unless skipped), playing.
    void Restart(bool includeDelay);
    /// Back to the start, paused.
    void Rewind();
    /// Jumps to the end and fires OnComplete; does nothing to infinite loops.
    void Complete();
    /// Stops the tween for good, after jumping to the end when `complete` is set; fires OnKill.
    void Kill(bool complete);
    /// Kills this tween (and, in sequences, the tweens inside) when it belongs to `target`; returns
    /// how many were killed.
    virtual int KillByTarget(const LifeToken* target, bool complete);
    /// Stops the tween without any callback (its host is going away).
    virtual void Retire();
    /// Hands playback over to a sequence.
    void MakeNested();
    /// Sequence children moving back before their start: shows the start state and waits again.
    void Unreach();

    // --- state ----------------------------------------------------------------------------------
    bool IsKilled() const { return _killed; }
    bool IsNested() const { return _nested; }
    bool IsPaused() const { return _paused; }
    bool IsComplete() const { return _complete; }
    bool HasBegun() const { return _begun; }
    bool IsUnscaled() const { return _unscaled; }
    bool IsInfinite() const { return _loops < 0; }
    /// Times the tween reached its end (it may do so again after Restart).
    int Completions() const { return _completions; }
    bool TargetsAlive() const;
    bool HasTarget(const LifeToken* target) const { return target && _target.get() == target; }
    virtual bool IsTweening(const LifeToken* target) const;
    /// Frame in which the tween was created; it first moves in the next frame.
    int CreatedFrame() const { return _createdFrame; }
    void SetCreatedFrame(int frame) { _createdFrame = frame; }

    double Delay() const { return _delay; }
    /// One loop.
    double LoopDuration() const { return _duration; }
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    /// Delay plus every loop; infinite for endless loops.
    double FullDuration() const;
    /// Seconds played since the delay ended, over all loops or within the current one.
    double Elapsed(bool includeLoops) const;
    int CompletedLoops() const;

protected:
    /// Captures start values; called once, when the playhead first passes the delay.
    virtual void Begin() {}
    /// Shows position `position` (0..LoopDuration) of loop `loop`. `fresh` means the loop is being
    /// entered from its start rather than continued (sequences rewind their children then).
    virtual void RenderLoop(int loop, double position, bool fresh) = 0;
    /// Shows the state from before the tween began (only called after Begin).
    virtual void RenderBeforeStart() = 0;
    /// Called once when killed, before OnKill.
    virtual void OnKilled() {}
    /// Sequences replay every loop a jump skips so that their callbacks fire.
    virtual bool RendersEveryLoop() const { return false; }
    /// Changes the loop length (sequences learn theirs when they begin).
    void SetLoopDuration(double duration)
    {
        _duration = duration;
        _split.Valid = false;
    }

    /// The eased 0..1 progress of `position` in `loop`, mirrored for backward Yoyo loops.
    float EasedFraction(int loop, double position) const
    {
        double ratio = _duration > 0 ? position / _duration : 1.0;
        if (_loopType == LoopType::Yoyo && loop % 2 == 1)
            ratio = 1 - ratio;
        return Evaluate(_ease, static_cast<float>(ratio), _overshoot, _period);
    }
    Ease GetEase() const { return _ease; }
    float Overshoot() const { return _overshoot; }
    float Period() const { return _period; }
    bool IsRelative() const { return _relative; }
    /// Runs a callback from a copy, so that the callback may replace or clear itself.
    static void Fire(const std::function<void()>& cb);

private:
    struct LoopPoint {
        int Loop;
        double Position;
    };
    /// The callbacks, kept apart: most tweens have none or one, and the playback state that a
    /// frame reads stays small.
    struct CallbackSet {
        std::function<void()> OnStart;
        std::function<void()> OnUpdate;
        std::function<void()> OnStepComplete;
        std::function<void()> OnComplete;
        std::function<void()> OnKill;
    };
    /// The last split, and a play time below which a later (not earlier) one stays in its loop.
    struct SplitCache {
        bool Valid = false;
        double Play = 0;
        LoopPoint Point{0, 0};
        double QuietUntil = 0;
    };
    CallbackSet& Callbacks();
    /// Fires one of the callbacks, when there are any.
    void FireCallback(std::function<void()> CallbackSet::*which);
    void CountEnd()
    {
        if (_endCounter)
            ++*_endCounter;
    }
    LoopPoint Split(double playTime) const;
    /// Split, taking the answer from the last one where it cannot differ (time moving forward
    /// inside the same loop): the same numbers, without a division.
    LoopPoint SplitForward(double playTime);
    /// False when killed; kills the tween (without touching anything) when its target is gone.
    bool EnsureAlive();
    void FinishIfAtEnd();

    double _duration;
    double _delay = 0;
    Ease _ease;
    float _overshoot = DefaultOvershoot;
    float _period = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _relative = false;
    bool _autoKill = true;
    std::shared_ptr<LifeToken> _target;
    std::shared_ptr<LifeToken> _link;
    std::unique_ptr<CallbackSet> _callbacks;
    std::uint64_t* _endCounter = nullptr;
    SplitCache _split;

    double _time = 0;
    bool _reached = false; ///< the playhead has been placed (at or after the start) since the last rewind
    bool _begun = false;   ///< start values captured
    bool _complete = false;
    bool _paused = false;
    bool _killed = false;
    bool _nested = false;
    int _completions = 0;
    int _createdFrame = 0;
};

} // namespace civic::engine
