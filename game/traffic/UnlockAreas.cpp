/*
 * Starts up the placements of the unlock areas, then applies the big world limit and has the map
 * camera clamp itself.
 */
#include "game/traffic/UnlockAreas.hpp"

#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/flow/GameplayManager.hpp"
#include "game/traffic/UnlockAreaPlacement.hpp"

namespace civic::game {

void UnlockAreas::Initialize()
{
    for (const auto& placement : _unlockAreaPlacements)
        if (auto* p = placement.Get())
            p->Initialize(*this);
    SetupBiggestCameraLimit();
}

void UnlockAreas::SetupBiggestCameraLimit()
{
    // Without a gameplay manager or world data the limit stays as it was, yet the controller still
    // clamps.
    if (GameplayManager::HasInstance())
        if (const auto& world = GameplayManager::Instance()->MainWorldData())
            world->WorldLimit = _bigWorldLimit;
    if (auto* controller = _worldMapCameraController.Get())
        controller->ClampCameraInLimits();
}

} // namespace civic::game
