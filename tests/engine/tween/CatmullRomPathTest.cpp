/*
 * Checks the path class by raw curve parameter and by share of its length: PointAtParameter must
 * hit the given points, while PointAt must walk the same curve at an even speed. SpeedSpread
 * reduces either one to a single number by sampling it at equal steps. Paths with repeated points,
 * one point or none are covered at the end.
 */
#include "engine/tween/CatmullRomPath.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using civic::engine::CatmullRomPath;
using civic::engine::Vec3;

namespace {

/// Longest over shortest distance between consecutive points at equal steps of `at`; the steps are
/// short enough for the chords to measure the speed, not the bends.
template <class F>
float SpeedSpread(F at, int steps)
{
    float shortest = 1e9f, longest = 0;
    Vec3 previous = at(0.0f);
    for (int i = 1; i <= steps; ++i) {
        const Vec3 p = at(static_cast<float>(i) / static_cast<float>(steps));
        const float d = Vec3::Distance(previous, p);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
        previous = p;
    }
    return longest / shortest;
}

} // namespace

TEST(CatmullRomPath, PassesThroughEveryPoint)
{
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 5, 2}, {8, 6, 0}};
    CatmullRomPath path(points);
    for (size_t i = 0; i < points.size(); ++i) {
        // Four points make three segments, so parameter i/3 lies on point i: point 1 is at 0.333.
        const Vec3 p = path.PointAtParameter(static_cast<float>(i) / 3.0f);
        EXPECT_NEAR(p.x, points[i].x, 1e-5f);
        EXPECT_NEAR(p.y, points[i].y, 1e-5f);
        EXPECT_NEAR(p.z, points[i].z, 1e-5f);
    }
    EXPECT_EQ(path.PointAt(0), points.front());
    EXPECT_EQ(path.PointAt(1), points.back());
    // The chords measure about 1, 5.39 and 7.35, or 13.73 in all, so the bound of 13.47 sits just
    // below their sum.
    EXPECT_GT(path.Length(), 1 + 5.4f + 7.07f) << "a curve is no shorter than its chords";
}

TEST(CatmullRomPath, WalksAtConstantSpeedWhereTheParameterDoesNot)
{
    CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {1, 5, 0}, {8, 6, 0}}, 20);
    EXPECT_GT(SpeedSpread([&](float u) { return path.PointAtParameter(u); }, 400), 2.0f);
    EXPECT_LT(SpeedSpread([&](float f) { return path.PointAt(f); }, 400), 1.02f);
}

TEST(CatmullRomPath, DegeneratePaths)
{
    // Repeats in a row are dropped, which leaves (2, 2, 0) and (4, 2, 0), with x = 3 half-way.
    CatmullRomPath repeated({{2, 2, 0}, {2, 2, 0}, {4, 2, 0}, {4, 2, 0}});
    EXPECT_EQ(repeated.Points().size(), 2u);
    EXPECT_NEAR(repeated.PointAt(0.5f).x, 3, 1e-4f);

    CatmullRomPath single({{7, 1, 0}});
    EXPECT_EQ(single.PointAt(0.5f), (Vec3{7, 1, 0}));
    EXPECT_EQ(single.Length(), 0);

    CatmullRomPath empty({});
    EXPECT_EQ(empty.PointAt(0.3f), Vec3::Zero());
}
