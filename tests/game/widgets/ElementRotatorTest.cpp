/*
 * Covers the rotator in two parts: the static composition of a turn with an existing rotation, as
 * a table, and the turning of a live object over frames.
 */
#include "game/widgets/ElementRotator.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

TEST(ElementRotator, TurnsAboutTheAxesItHasReached)
{
    struct Row {
        engine::Vec3 rotation, turn, expected;
    };
    // Angles come back wrapped past a full turn: in the third row 350 + 20 = 370 is expected as
    // 10.
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 45}, {0, 0, 45}},
        {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}},
        {{0, 0, 350}, {0, 0, 20}, {0, 0, 10}},
        // Turned a quarter about z, its own x axis is the world's y.
        {{0, 0, 90}, {30, 0, 0}, {0, 30, 90}},
        {{0, 30, 0}, {0, 30, 0}, {0, 60, 0}},
    };
    for (const auto& row : rows) {
        const engine::Vec3 result = ElementRotator::ComposeEuler(row.rotation, row.turn);
        EXPECT_NEAR(result.x, row.expected.x, 1e-3f);
        EXPECT_NEAR(result.y, row.expected.y, 1e-3f);
        EXPECT_NEAR(result.z, row.expected.z, 1e-3f);
    }
}

using ElementRotatorFrames = test::AppTest;

TEST_F(ElementRotatorFrames, TurnsAtAxisDegreesPerSecondOfGameTime)
{
    auto& object = App().CreateGameObject("Wheel");
    object.AddComponent<ElementRotator>().SetAxis({0, 0, -90});
    // Sixty frames make one second, so an axis of -90 degrees per second has to end at -90.
    Frames(60);
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().z, -90, 1e-2f);
}

} // namespace
} // namespace civic::game
