#include "engine/Clock.hpp"

#include "engine/IsoTime.hpp"

#include <gtest/gtest.h>

namespace civic::engine {
namespace {

using namespace std::chrono_literals;
using TimePoint = WallClock::TimePoint;
using Duration = TimePoint::duration;

TEST(Clock, ElapsedSaturatesInsteadOfOverflowing)
{
    const TimePoint now = *ParseIsoTime("2026-12-23T12:00:00Z");
    const TimePoint earliest = *ParseIsoTime("1677-09-22T00:12:44Z");
    const TimePoint latest = *ParseIsoTime("2262-04-11T23:47:15Z");
    struct Case {
        TimePoint From, To;
        Duration Expected;
    };
    for (const Case& c : {
             Case{now - 5min, now, 5min},
             Case{now, now - 5min, -5min},
             // More than 292 years: the span of nanoseconds overflows.
             Case{earliest, now, Duration::max()},
             Case{*ParseIsoTime("1700-01-01T00:00:00Z"), latest, Duration::max()},
             Case{latest, earliest, Duration::min()},
             Case{earliest, earliest, Duration::zero()},
         }) {
        SCOPED_TRACE(IsoUtcText(c.From) + " to " + IsoUtcText(c.To));
        EXPECT_EQ(Clock::Elapsed(c.From, c.To), c.Expected);
    }
}

} // namespace
} // namespace civic::engine
