#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/tween/Tween.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace civic::engine {

class FrameClock;
class Object;

/// Owns and advances the application's top-level tweens once per frame, after Update and the
/// coroutines, with scaled or unscaled frame time. A tween first moves in the frame after the one in
/// which it was made (as a coroutine's Seconds wait does), so with fixed steps a tween of duration d
/// shows its end value, and completes, on the first frame by which the frame times since then add
/// up to d. Tweens made by callbacks during the pass wait for the next frame. Reach it through
/// Tweens.
class TweenSystem final : public EngineSystem {
public:
    /// Before the UI and drawing systems read what the tweens wrote.
    static constexpr int RunOrder = -100;

    explicit TweenSystem(FrameClock& clock);
    /// Retires every tween without callbacks, so that handles outliving the application are inert.
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    int Order() const override { return RunOrder; }
    void PostUpdate() override;

    /// Starts playing `core` (from the next frame) and returns its handle.
    Tween Add(std::shared_ptr<TweenCore> core);
    /// Kills every tween whose target is `target`, sequences' children included; returns how many.
    int Kill(const Object& target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target) const;
    /// Top-level tweens still held (killed ones are dropped at the end of each pass).
    int Count() const { return static_cast<int>(_tweens.size()); }

private:
    /// Drops killed and nested tweens, unless a pass over the list is under way.
    void DropFinished();

    FrameClock& _clock;
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    /// Tweens of the list killed or nested so far (they count themselves), and that count at the
    /// last drop.
    std::uint64_t _ended = 0;
    std::uint64_t _endedAtLastDrop = 0;
    int _busy = 0; ///< passes over _tweens in progress (callbacks can start nested ones)
};

} // namespace civic::engine
