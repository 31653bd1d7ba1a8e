/*
 * Compares the easing function with tables of expected values, then checks the two ends of the
 * range for each listed kind. A row gives kind, time and result, and may add an overshoot and a
 * period; ExpectCases evaluates each row and names it on failure. The same two extra numbers mean
 * different things to different curves: overshoot is the pull of the back curves, the amplitude of
 * the elastic ones and the stroke count of the flash ones.
 */
#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using civic::engine::DefaultOvershoot;
using civic::engine::Ease;
using civic::engine::Evaluate;

namespace {

// One table row. The last two fields may be left out: Overshoot then takes the engine's default,
// and Period 0 makes the elastic curves use their own default period and the flash curves dip all
// the way.
struct EaseCase {
    Ease Kind;
    float T;
    double Expected;
    float Overshoot = DefaultOvershoot;
    float Period = 0;
};

std::string Describe(const EaseCase& c)
{
    return std::string(civic::engine::ToString(c.Kind)) + "(" + std::to_string(c.T) + ", " + std::to_string(c.Overshoot)
           + ", " + std::to_string(c.Period) + ")";
}

// The tolerance is absolute up to an expected value of 1 and relative above it, so a result of
// 1.0877 may be off by about 2.2e-6.
void ExpectCases(const std::vector<EaseCase>& cases)
{
    for (const auto& c : cases) {
        // The inputs are floats, so the tolerance allows for t itself being rounded.
        const double tolerance = 2e-6 * std::max(1.0, std::fabs(c.Expected));
        EXPECT_NEAR(Evaluate(c.Kind, c.T, c.Overshoot, c.Period), c.Expected, tolerance)
            << Describe(c);
    }
}

// Kept by hand: a new Ease value must be added here too, or the test of the end points passes
// without trying it.
const std::vector<Ease> AllKinds = {
    Ease::Linear,     Ease::InSine,      Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,      Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,     Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,     Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,      Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,      Ease::OutCirc,    Ease::InOutCirc,    Ease::InElastic,   Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InBounce,    Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,      Ease::InFlash,    Ease::OutFlash,     Ease::InOutFlash,
};

} // namespace

// Expected values worked out from Penner's published equations (b = 0, c = 1, d = 1).
TEST(Ease, StandardCurvesMatchThePublishedEquations)
{
    // Some rows by hand: OutQuad(0.3) = 1 − 0.7² = 0.51; InCirc(0.6) = 1 − √(1 − 0.36) = 0.2;
    // OutBounce(0.2) = 7.5625 · 0.2² = 0.3025, on the first arc. The in-out back curve scales the
    // overshoot by 1.525, so its dip of −0.0997 is deeper than half of InBack's −0.0877.
    ExpectCases({
        {Ease::Linear, 0.37f, 0.37},
        {Ease::InSine, 0.5f, 1 - std::cos(std::numbers::pi / 4)},
        {Ease::InSine, 0.25f, 0.07612046748871326},
        {Ease::OutSine, 0.25f, 0.3826834323650898},
        {Ease::InOutSine, 0.25f, 0.1464466094067262},
        {Ease::InQuad, 0.3f, 0.09},
        {Ease::OutQuad, 0.3f, 0.51},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.25f, 0.578125},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InOutCubic, 0.75f, 0.9375},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.25f, 0.68359375},
        {Ease::InOutQuart, 0.75f, 0.96875},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.25f, 0.7626953125},
        {Ease::InOutQuint, 0.25f, 0.015625},
        {Ease::InExpo, 0.5f, 0.03125},
        {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InOutExpo, 0.25f, 0.015625},
        {Ease::InOutExpo, 0.75f, 0.984375},
        {Ease::InCirc, 0.6f, 0.2},
        {Ease::OutCirc, 0.4f, 0.8},
        {Ease::InOutCirc, 0.25f, 0.0669872981077807},
        {Ease::InOutCirc, 0.75f, 0.9330127018922193},
        {Ease::InBack, 0.5f, -0.0876975},
        {Ease::OutBack, 0.5f, 1.0876975}, // 1 + 2.70158·(−0.5)³ + 1.70158·(−0.5)²
        {Ease::InOutBack, 0.25f, -0.09968184375},
        {Ease::InOutBack, 0.75f, 1.09968184375},
        {Ease::OutBack, 0.5f, 1 + 3 * -0.125 + 2 * 0.25, 2.0f}, // a stronger overshoot
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::OutBounce, 0.2f, 0.3025},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::OutBounce, 0.8f, 0.94},
        {Ease::OutBounce, 0.95f, 0.98453125},
        {Ease::InOutBounce, 0.25f, 0.1171875},
        {Ease::InOutBounce, 0.75f, 0.8828125},
    });
}

TEST(Ease, ElasticUsesAmplitudeAndPeriod)
{
    // The fourth number is the amplitude and the fifth the period. With amplitude 1 the phase
    // shift is a quarter period: OutElastic(0.3) = 1 + 2⁻³ · sin(2π · (0.3 − 0.075) / 0.3) = 1 −
    // 0.125 = 0.875. The times 0.3 and 0.7 avoid zeros of the sine, where a wrong amplitude would
    // not show.
    ExpectCases({
        // amplitude 1, Penner's default periods (0.3; 0.45 in-out)
        {Ease::InElastic, 0.3f, -0.00390625, 1},
        {Ease::InElastic, 0.7f, 0.125, 1},
        {Ease::OutElastic, 0.3f, 0.875, 1},
        {Ease::OutElastic, 0.7f, 1.00390625, 1},
        {Ease::InOutElastic, 0.3f, 0.023938888847468073, 1},
        {Ease::InOutElastic, 0.7f, 0.9760611111525319, 1},
        // amplitude below 1 counts as 1
        {Ease::OutElastic, 0.7f, 1.00390625, 0.5f},
        // the default overshoot read as amplitude shifts the phase
        {Ease::InElastic, 0.3f, 0.005408435121088588},
        {Ease::OutElastic, 0.7f, 1.0132209351210886},
        {Ease::InOutElastic, 0.3f, -0.0037155617393307572},
        // a longer period
        {Ease::OutElastic, 0.3f, 1.1011271242968683, 1, 0.5f},
    });
}

TEST(Ease, FlashStrokesAndDecay)
{
    // The fourth number counts strokes, and odd strokes rise while even ones fall. With four
    // strokes, t = 0.375 is 1.5 strokes in, half-way down the second, hence 0.5. A period of 0.5
    // halves the depth of each dip compared with the one before.
    ExpectCases({
        // one stroke (the default overshoot): the plain base curves
        {Ease::Flash, 0.3f, 0.3},
        {Ease::InFlash, 0.5f, 0.25},
        {Ease::OutFlash, 0.5f, 0.75},
        {Ease::InOutFlash, 0.25f, 0.125},
        // four full strokes: 0 → 1 → 0 → 1 → 0
        {Ease::Flash, 0.125f, 0.5, 4},
        {Ease::Flash, 0.25f, 1, 4},
        {Ease::Flash, 0.375f, 0.5, 4},
        {Ease::Flash, 0.5f, 0, 4},
        {Ease::Flash, 1, 0, 4},
        // three strokes end on 1
        {Ease::Flash, 1, 1, 3},
        // period 0.5 keeps half of each dip: lows at 0.5, then 0.75
        {Ease::Flash, 0.5f, 0.5, 4, 0.5f},
        {Ease::Flash, 0.75f, 1, 4, 0.5f},
        {Ease::Flash, 1, 0.75, 4, 0.5f},
        // period 1 does not dip at all
        {Ease::Flash, 0.5f, 1, 4, 1},
        // the stroke pattern runs on the base curve's progress: OutQuad(0.5) = 0.75 lies mid-way down the second stroke
        {Ease::OutFlash, 0.5f, 0.5, 2},
    });
}

TEST(Ease, EveryKindStartsAtZeroAndEndsAtOneAndClampsItsInput)
{
    for (Ease kind : AllKinds) {
        SCOPED_TRACE(std::string(civic::engine::ToString(kind)));
        EXPECT_EQ(Evaluate(kind, 0), 0.0f);
        // Exact equality, because a tween has to land on its end value and not beside it. The
        // flash kinds end on 1 here only because the default overshoot gives them one stroke; an
        // even count would end on 0.
        EXPECT_EQ(Evaluate(kind, 1), 1.0f);
        EXPECT_EQ(Evaluate(kind, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(kind, 1.5f), 1.0f);
    }
}
