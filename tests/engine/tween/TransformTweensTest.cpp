/*
 * Runs the Transform shortcuts (move, scale, rotate, punch and path) on real game objects and
 * reads the transforms back after a known number of frames. Half-way values are compared with a
 * tolerance and end values mostly exactly, since a finished tween must write its end value itself.
 * The punch shape is also checked directly as a plain function. The last test shows that the
 * shortcuts register their transform as target, and that a tween whose transform has been freed
 * can still be called.
 */
#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/tween/PunchTweenCore.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace civic;
using engine::Ease;
using engine::Transform;
using engine::Tween;
using engine::Vec3;

namespace {

// Exact in binary, so four steps make exactly 0.5 s.
constexpr float Step = 0.125f;

class TransformTweens : public test::AppTest {
protected:
    void Run(int frames, float dt = Step)
    {
        for (int i = 0; i < frames; ++i)
            App().Step(dt);
    }
    Transform& Make(const char* name, Transform* parent = nullptr)
    {
        return App().CreateGameObject(name, parent).GetTransform();
    }
};

// For values part-way through a tween, where float rounding is expected.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(TransformTweens, MovesInWorldAndLocalSpace)
{
    auto& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    auto& world = Make("world", &parent);
    auto& local = Make("local", &parent);
    // The parent sits at x = 10 with scale 2, so the world move starts from (10, 0, 0) and is
    // half-way at (11, 2, 0). Its end in local terms is ((12 − 10) / 2, 4 / 2) = (1, 2, 0), while
    // the local move ignores the parent.
    engine::DOMove(world, {12, 4, 0}, 0.5f).SetEase(Ease::Linear);
    engine::DOLocalMove(local, {3, 1, 0}, 0.5f).SetEase(Ease::Linear);
    Run(2);
    ExpectNear(world.Position(), {11, 2, 0});
    ExpectNear(local.LocalPosition(), {1.5f, 0.5f, 0});
    Run(2);
    EXPECT_EQ(world.Position(), (Vec3{12, 4, 0}));
    EXPECT_EQ(world.LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(local.LocalPosition(), (Vec3{3, 1, 0}));
}

TEST_F(TransformTweens, AxisMovesWriteOnlyTheirAxis)
{
    auto& box = Make("box");
    box.SetLocalPosition({1, 2, 3});
    // Two tweens run on one transform at once. If either wrote the whole position it would undo
    // the other's axis, and z must keep its 3.
    engine::DOMoveX(box, 5, 0.5f);
    engine::DOMoveY(box, -4, 0.25f);
    auto& child = Make("child", &box);
    engine::DOLocalMoveX(child, 7, 0.5f);
    engine::DOLocalMoveY(child, 8, 0.5f);
    Run(4);
    EXPECT_EQ(box.Position(), (Vec3{5, -4, 3}));
    EXPECT_EQ(child.LocalPosition(), (Vec3{7, 8, 0}));
}

TEST_F(TransformTweens, ScalesAndRotates)
{
    auto& box = Make("box");
    engine::DOScale(box, 2, 0.5f).SetEase(Ease::Linear);
    engine::DORotate(box, {0, 0, 90}, 0.5f).SetEase(Ease::Linear);
    auto& child = Make("child", &box);
    child.SetLocalEulerAngles({0, 0, 10});
    // From 10 to 370 is a full turn: half-way is 190, and the end stays 370 instead of being
    // folded back to 10.
    engine::DOLocalRotate(child, {0, 0, 370}, 0.5f).SetEase(Ease::Linear);
    engine::DOScale(child, Vec3{1, 3, 1}, 0.5f).SetEase(Ease::Linear);
    Run(2);
    ExpectNear(box.LocalScale(), {1.5f, 1.5f, 1.5f});
    EXPECT_FLOAT_EQ(box.EulerAngles().z, 45);
    EXPECT_FLOAT_EQ(child.LocalEulerAngles().z, 190) << "angles are numbers: no shortest way round";
    Run(2);
    EXPECT_EQ(box.LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(box.EulerAngles().z, 90);
    EXPECT_EQ(child.LocalEulerAngles().z, 370);
    EXPECT_EQ(child.LocalScale(), (Vec3{1, 3, 1}));
}

TEST_F(TransformTweens, PunchSwingsAroundTheStartAndEndsOnIt)
{
    // Lets one loop drive the three punch shortcuts, each with a reader for the property it moves.
    struct Case {
        const char* Name;
        std::function<Tween(Transform&, Vec3, float, int, float)> Punch;
        std::function<Vec3(const Transform&)> Read;
        float Elasticity;
    };
    const Case cases[] = {
        {"position", engine::DOPunchPosition, [](const Transform& t) { return t.LocalPosition(); }, 1},
        {"scale", engine::DOPunchScale, [](const Transform& t) { return t.LocalScale(); }, 1},
        {"rotation", engine::DOPunchRotation, [](const Transform& t) { return t.LocalEulerAngles(); }, 1},
        {"scale, no elasticity", engine::DOPunchScale, [](const Transform& t) { return t.LocalScale(); }, 0},
    };
    // z differs from x and y so that the direction check in the loop means something: an offset
    // has to keep the ratio 1.1 : 1.1 : 1.
    const Vec3 punch{1.1f, 1.1f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& box = Make("box");
        box.SetLocalPosition({3, 4, 0});
        box.SetLocalScale({0.5f, 0.5f, 1});
        box.SetLocalEulerAngles({0, 0, 30});
        // Taken after the setters and before the first step, since the punch swings around the
        // value it finds when it begins.
        const Vec3 start = c.Read(box);
        c.Punch(box, punch, 0.2f, 10, c.Elasticity).SetEase(Ease::Linear);
        float lowest = 0, highest = 0;
        // Eleven frames, all inside the 0.2 s; the twelfth is stepped separately below because it
        // must land back on the start.
        for (int frame = 1; frame < 12; ++frame) {
            App().Step(1 / 60.0f);
            const Vec3 offset = c.Read(box) - start;
            // The punch moves along its own direction only.
            EXPECT_NEAR(offset.x, offset.y, 1e-5f);
            EXPECT_NEAR(offset.z, offset.x / 1.1f, 1e-5f);
            lowest = std::min(lowest, offset.x);
            highest = std::max(highest, offset.x);
            if (frame == 1) {
                EXPECT_GT(offset.x, 0) << "it first moves towards the punch";
            }
        }
        // The swing fades from the start, so no sample may pass the full punch, yet one early
        // sample has to come close to it.
        EXPECT_LE(highest, punch.x);
        EXPECT_GT(highest, punch.x * 0.7f);
        if (c.Elasticity > 0) {
            EXPECT_LT(lowest, -punch.x * 0.4f) << "it swings past the start";
        } else {
            EXPECT_GE(lowest, 0) << "it stays on the punch's side";
        }
        App().Step(1 / 60.0f); // 12 frames of 1/60 s reach 0.2 s
        // Compared exactly: a leftover of even one rounding step would build up over repeated
        // punches.
        EXPECT_EQ(c.Read(box), start);
    }
}

TEST(PunchTweenCore, ShapeDecaysToZeroAtBothEnds)
{
    for (int swings : {1, 2, 5}) {
        for (float elasticity : {0.0f, 0.5f, 1.0f}) {
            EXPECT_EQ(engine::PunchTweenCore::Shape(0, swings, elasticity), 0);
            EXPECT_EQ(engine::PunchTweenCore::Shape(1, swings, elasticity), 0);
            // The shape has to stay between two lines that close in on 0: 1 − u above and −(1 − u)
            // · elasticity below. At u = 0.25 with elasticity 0.5 that is −0.375 to 0.75.
            for (float u = 0.01f; u < 1; u += 0.01f) {
                const float s = engine::PunchTweenCore::Shape(u, swings, elasticity);
                EXPECT_LE(s, 1 - u + 1e-6f);
                EXPECT_GE(s, -(1 - u) * elasticity - 1e-6f);
            }
        }
    }
    // Two full swings: out, back past the start, out, back.
    EXPECT_GT(engine::PunchTweenCore::Shape(0.125f, 2, 1), 0.8f);
    // The limit at u = 0.375 is 1 − 0.375 = 0.625, so a value below −0.6 is almost the full
    // backward swing.
    EXPECT_LT(engine::PunchTweenCore::Shape(0.375f, 2, 1), -0.6f);
}

TEST_F(TransformTweens, PathRunsThroughItsPointsAtConstantSpeed)
{
    auto& flyer = Make("flyer");
    bool done = false;
    engine::DOPath(flyer, {{5, 5, 0}, {10, 0, 0}}, 1, 10).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // The path begins at the flyer's own position, not at the first point given. With that
    // position stored at index 0, seen[30] is the position after 0.5 s.
    std::vector<Vec3> seen{flyer.Position()};
    for (int frame = 0; frame < 60; ++frame) {
        App().Step(1 / 60.0f);
        seen.push_back(flyer.Position());
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(seen.back(), (Vec3{10, 0, 0}));
    // The path is symmetric, so half its length is its middle point.
    ExpectNear(seen[30], {5, 5, 0}, 0.05f);
    float shortest = 1e9f, longest = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        const float d = Vec3::Distance(seen[i - 1], seen[i]);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    // Leaves some room, as a straight step across the bend is shorter than the curve it spans.
    EXPECT_LT(longest / shortest, 1.05f);
}

TEST_F(TransformTweens, LocalPathStartsFromTheLocalPositionAndMayBeRelative)
{
    auto& root = Make("root");
    root.SetLocalPosition({100, 0, 0});
    auto& item = Make("item", &root);
    item.SetLocalPosition({1, 1, 0});
    // Each relative point counts from the start, not from the point before it: the end is (1, 1) +
    // (0, 4) = (1, 5), where adding up both points would give y = 7.
    engine::DOLocalPath(item, {{0, 2, 0}, {0, 4, 0}}, 0.5f).SetRelative();
    Run(4);
    EXPECT_EQ(item.LocalPosition(), (Vec3{1, 5, 0}));
    EXPECT_EQ(item.Position(), (Vec3{101, 5, 0}));
}

TEST_F(TransformTweens, ShortcutsTargetTheirTransform)
{
    auto& box = Make("box");
    Tween move = engine::DOMove(box, {1, 1, 0}, 1);
    Tween punch = engine::DOPunchScale(box, {1, 1, 1}, 1);
    EXPECT_TRUE(engine::Tweens::IsTweening(box));
    // The shortcuts set the target without a call to SetTarget, so killing by transform finds both
    // tweens.
    EXPECT_EQ(engine::Tweens::Kill(box), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());

    Tween orphan = engine::DOPath(box, {{3, 3, 0}}, 1);
    Run(2);
    // `box` is a reference into this object and must not be used after the next frame.
    App().Destroy(&box.GetGameObject());
    Run(1); // the box is freed at the end of this frame, before the tweens notice
    // The calls below only prove something while the tween still counts as active; on an ended one
    // they would do nothing.
    ASSERT_TRUE(orphan.IsActive());
    // Each of these would write to the box; the sanitizers catch any that does.
    orphan.Rewind();
    orphan.Restart();
    orphan.Goto(0.5f);
    orphan.Complete();
    orphan.Kill(true);
    EXPECT_FALSE(orphan.IsActive());
}
