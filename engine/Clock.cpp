#include "engine/Clock.hpp"

#include "engine/Application.hpp"

namespace civic::engine {

WallClock::TimePoint WallClock::UtcNow() const { return _set ? _now : std::chrono::system_clock::now(); }

void WallClock::Set(TimePoint now)
{
    _set = true;
    _now = now;
}

void WallClock::Advance(std::chrono::duration<double> by)
{
    if (!_set)
        Set(std::chrono::system_clock::now());
    _now += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
}

WallClock::TimePoint Clock::UtcNow()
{
    auto* app = Application::Current();
    return app ? app->Wall().UtcNow() : std::chrono::system_clock::now();
}

WallClock::TimePoint::duration Clock::Elapsed(WallClock::TimePoint from, WallClock::TimePoint to)
{
    using Duration = WallClock::TimePoint::duration;
    Duration::rep span = 0;
    if (__builtin_sub_overflow(to.time_since_epoch().count(), from.time_since_epoch().count(), &span))
        return to > from ? Duration::max() : Duration::min();
    return Duration(span);
}

} // namespace civic::engine
