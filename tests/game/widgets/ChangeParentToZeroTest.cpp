/*
 * Moves a parent to the origin and expects its descendants, inactive ones included, to keep their
 * world positions.
 */
#include "game/widgets/ChangeParentToZero.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

using ChangeParent = test::AppTest;

TEST_F(ChangeParent, MovesToTheOriginLeavingDescendantsInPlace)
{
    auto& zone = App().CreateGameObject("Zone");
    zone.GetTransform().SetPosition({5, 5, 0});
    auto& station = App().CreateGameObject("Station", &zone.GetTransform());
    station.GetTransform().SetPosition({6, 7, 0});
    auto& slot = App().CreateGameObject("Slot", &station.GetTransform());
    slot.GetTransform().SetPosition({1, 1, 0});
    slot.SetActive(false);

    zone.AddComponent<ChangeParentToZero>().SetZonePositionToZero();

    EXPECT_EQ(zone.GetTransform().Position(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(station.GetTransform().Position(), (engine::Vec3{6, 7, 0}));
    EXPECT_EQ(slot.GetTransform().Position(), (engine::Vec3{1, 1, 0})) << "inactive ones too";
    // With the zone at (5, 5, 0) the station's local position was (1, 2, 0). Once the zone is at
    // the origin, local and world positions coincide, so the local one has to become (6, 7, 0).
    EXPECT_EQ(station.GetTransform().LocalPosition(), (engine::Vec3{6, 7, 0}));
}

} // namespace
} // namespace civic::game
