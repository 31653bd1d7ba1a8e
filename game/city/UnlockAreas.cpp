/*
 * Starts the placements, which fetch the shared banner and cameras from here, and then applies the
 * big camera limit.
 */
#include "game/city/UnlockAreas.hpp"

#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/city/City.hpp"
#include "game/city/UnlockAreaPlacement.hpp"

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
    if (City::HasInstance())
        if (const auto& world = City::Instance()->MainWorldData())
            world->WorldLimit = _bigWorldLimit;
    // Clamping comes after the limit is stored, so that the camera is held to the new one.
    if (auto* controller = _worldMapCameraController.Get())
        controller->ClampCameraInLimits();
}

} // namespace civic::game
