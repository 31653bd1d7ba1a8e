#pragma once

#include <chrono>

namespace civic::engine {

/// The wall-clock date and time. Game code asks here, never std::chrono::system_clock, so that
/// tests and the simulator can set and advance it.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Follows the system clock until Set is called.
    TimePoint UtcNow() const;
    /// Fixes the clock at `now`; from then on it moves only with Advance (or AdvanceWithFrames).
    void Set(TimePoint now);
    void Advance(std::chrono::duration<double> by);
    /// Whether a set clock also moves by every frame's unscaled time (the simulator's mode).
    void SetAdvanceWithFrames(bool advance) { _advanceWithFrames = advance; }
    bool AdvancesWithFrames() const { return _advanceWithFrames; }
    bool IsSet() const { return _set; }
    /// Offset of local time from UTC, for texts that show local time.
    std::chrono::minutes LocalOffset() const { return _localOffset; }
    void SetLocalOffset(std::chrono::minutes offset) { _localOffset = offset; }

private:
    bool _set = false;
    bool _advanceWithFrames = false;
    TimePoint _now{};
    std::chrono::minutes _localOffset{0};
};

/// Facade over the running application's WallClock.
class Clock {
public:
    static WallClock::TimePoint UtcNow();
    /// `to` − `from`, saturated at the largest span either way instead of overflowing. A time read from a
    /// save may be any date the clock can hold (1677 to 2262), and the span between two of them does not
    /// always fit; the saturated span is still far beyond every cap the game applies to it.
    static WallClock::TimePoint::duration Elapsed(WallClock::TimePoint from, WallClock::TimePoint to);
};

} // namespace civic::engine
