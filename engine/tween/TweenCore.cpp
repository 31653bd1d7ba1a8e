#include "engine/tween/TweenCore.hpp"

#include "engine/Math.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace civic::engine {

TweenCore::TweenCore(float duration, Ease defaultEase)
    : _duration(std::max(0.0f, duration))
    , _ease(defaultEase)
{
}

TweenCore::~TweenCore() = default;

void TweenCore::SetEase(Ease ease, float overshootOrAmplitude, float period)
{
    _ease = ease;
    _overshoot = overshootOrAmplitude;
    _period = period;
}

void TweenCore::SetDelay(float seconds)
{
    _delay = std::max(0.0f, seconds);
    _split.Valid = false;
}

void TweenCore::SetLoops(int count, LoopType type)
{
    _loops = count < 0 ? -1 : std::max(1, count);
    _loopType = type;
    _split.Valid = false;
}

TweenCore::CallbackSet& TweenCore::Callbacks()
{
    if (!_callbacks)
        _callbacks = std::make_unique<CallbackSet>();
    return *_callbacks;
}

void TweenCore::FireCallback(std::function<void()> CallbackSet::*which)
{
    if (_callbacks)
        Fire((*_callbacks).*which);
}

double TweenCore::FullDuration() const
{
    if (_loops < 0)
        return std::numeric_limits<double>::infinity();
    return _delay + _duration * _loops;
}

bool TweenCore::TargetsAlive() const
{
    return (!_target || _target->Target) && (!_link || _link->Target);
}

bool TweenCore::IsTweening(const LifeToken* target) const { return !_killed && HasTarget(target); }

TweenCore::LoopPoint TweenCore::Split(double playTime) const
{
    const int lastLoop = _loops < 0 ? INT_MAX - 1 : _loops - 1;
    if (_duration <= 0)
        return {_loops < 0 ? 0 : lastLoop, 0};
    const double loops = std::floor(playTime / _duration);
    if (loops > lastLoop)
        return {lastLoop, _duration};
    const int loop = static_cast<int>(loops);
    return {loop, std::clamp(playTime - loops * _duration, 0.0, _duration)};
}

TweenCore::LoopPoint TweenCore::SplitForward(double playTime)
{
    if (_split.Valid && SameBits(playTime, _split.Play))
        return _split.Point;
    if (_split.Valid && _duration > 0 && playTime > _split.Play && playTime < _split.QuietUntil) {
        // Below QuietUntil, playTime / _duration rounds below the next whole loop, and not below
        // the last split's (division is monotonic): its floor is the same loop.
        const double loops = _split.Point.Loop;
        _split.Play = playTime;
        _split.Point = {_split.Point.Loop, std::clamp(playTime - loops * _duration, 0.0, _duration)};
        return _split.Point;
    }
    const LoopPoint point = Split(playTime);
    _split.Valid = true;
    _split.Play = playTime;
    _split.Point = point;
    // The margin is far wider than the roundings of the division and of this product.
    const int lastLoop = _loops < 0 ? INT_MAX - 1 : _loops - 1;
    _split.QuietUntil = _duration > 0 && point.Loop < lastLoop
                            ? (static_cast<double>(point.Loop) + 1) * _duration * (1 - 1e-9)
                            : -std::numeric_limits<double>::infinity();
    return point;
}

double TweenCore::Elapsed(bool includeLoops) const
{
    const double play = std::max(0.0, _time - _delay);
    return includeLoops ? play : Split(play).Position;
}

int TweenCore::CompletedLoops() const
{
    if (_complete)
        return _loops;
    const auto point = Split(std::max(0.0, _time - _delay));
    return point.Position >= _duration && _duration > 0 ? point.Loop + 1 : point.Loop;
}

void TweenCore::Fire(const std::function<void()>& cb)
{
    if (cb) {
        auto copy = cb;
        copy();
    }
}

void TweenCore::Advance(double dt)
{
    if (_killed || _nested || _paused || _complete || !(dt > 0))
        return;
    GotoTime(_time + dt);
}

bool TweenCore::EnsureAlive()
{
    if (_killed)
        return false;
    if (!TargetsAlive()) {
        Kill(false);
        return false;
    }
    return true;
}

void TweenCore::GotoTime(double time)
{
    if (!EnsureAlive())
        return;
    if (!_begun && time >= _delay) {
        // Before clamping: a sequence learns its final length when it begins.
        _begun = true;
        Begin();
        FireCallback(&CallbackSet::OnStart);
        if (_killed)
            return;
    }
    time = std::clamp(time, 0.0, FullDuration());
    if (_reached && time == _time)
        return;
    const double oldPlay = _reached ? _time - _delay : -1.0;
    _time = time;
    _reached = true;

    const double play = time - _delay;
    if (play < 0) {
        // Moved back into the delay (Goto, or a sequence playing backwards).
        if (oldPlay >= 0 && _begun)
            RenderBeforeStart();
        _complete = false;
        return;
    }
    // The one before first: a split answers the previous play time from what it kept.
    const LoopPoint before = oldPlay < 0 ? LoopPoint{0, 0} : SplitForward(oldPlay);
    const LoopPoint now = SplitForward(play);
    const bool restarts = _loopType != LoopType::Yoyo;
    if (oldPlay < 0) {
        RenderLoop(now.Loop, now.Position, true);
    } else {
        if (now.Loop == before.Loop) {
            RenderLoop(now.Loop, now.Position, false);
        } else if (now.Loop > before.Loop) {
            RenderLoop(before.Loop, _duration, false);
            FireCallback(&CallbackSet::OnStepComplete);
            if (RendersEveryLoop()) {
                // Bounded so that a far jump into endless loops cannot hang the frame.
                constexpr int maxReplayedLoops = 1000;
                const int last = std::min(now.Loop - 1, before.Loop + maxReplayedLoops);
                for (int loop = before.Loop + 1; loop <= last && !_killed; ++loop) {
                    RenderLoop(loop, _duration, restarts);
                    FireCallback(&CallbackSet::OnStepComplete);
                }
            }
            if (_killed)
                return;
            RenderLoop(now.Loop, now.Position, restarts);
        } else {
            RenderLoop(now.Loop, now.Position, true);
        }
    }
    if (_killed)
        return;
    FireCallback(&CallbackSet::OnUpdate);
    if (_killed)
        return;
    FinishIfAtEnd();
}

void TweenCore::FinishIfAtEnd()
{
    if (_time < FullDuration()) {
        _complete = false;
        return;
    }
    if (_complete)
        return;
    _complete = true;
    ++_completions;
    FireCallback(&CallbackSet::OnStepComplete);
    if (_killed)
        return;
    FireCallback(&CallbackSet::OnComplete);
    if (!_nested && _autoKill)
        Kill(false);
}

void TweenCore::Restart(bool includeDelay)
{
    if (!EnsureAlive())
        return;
    if (_reached && _begun)
        RenderBeforeStart();
    _reached = false;
    _complete = false;
    _paused = false;
    _time = includeDelay ? 0 : _delay;
}

void TweenCore::Rewind()
{
    Restart(true);
    _paused = true;
}

void TweenCore::Unreach()
{
    if (!_reached || !EnsureAlive())
        return;
    if (_begun)
        RenderBeforeStart();
    _reached = false;
    _complete = false;
    _time = 0;
}

void TweenCore::Complete()
{
    if (_killed || IsInfinite())
        return;
    GotoTime(FullDuration());
}

void TweenCore::Kill(bool complete)
{
    if (_killed)
        return;
    if (complete && !IsInfinite() && TargetsAlive()) {
        GotoTime(FullDuration());
        if (_killed)
            return;
    }
    _killed = true;
    CountEnd();
    OnKilled();
    FireCallback(&CallbackSet::OnKill);
}

int TweenCore::KillByTarget(const LifeToken* target, bool complete)
{
    if (_killed || !HasTarget(target))
        return 0;
    Kill(complete);
    return 1;
}

void TweenCore::Retire()
{
    _killed = true;
    _endCounter = nullptr;
}

void TweenCore::MakeNested()
{
    _nested = true;
    CountEnd();
}

} // namespace civic::engine
