#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <vector>

namespace civic::game {

class UnlockAreaPlacement;
class UnlockAreaUI;
class WorldMapCameraController;
class WorldMapCameraPinchZoom;

/// The city's area placements, the banner and cameras they share, and the camera limits of the
/// world map. The gameplay manager's start sequence initialises it; it then puts the big world
/// limit into the city's world data (the default limit is carried for the designers only).
class UnlockAreas : public engine::Component {
public:
    // Scene data.
    const std::vector<engine::Ref<UnlockAreaPlacement>>& UnlockAreaPlacements() const { return _unlockAreaPlacements; }
    void SetUnlockAreaPlacements(std::vector<engine::Ref<UnlockAreaPlacement>> placements)
    {
        _unlockAreaPlacements = std::move(placements);
    }
    game::UnlockAreaUI* UnlockAreaUI() const { return _unlockAreaUI.Get(); }
    void SetUnlockAreaUI(engine::Ref<game::UnlockAreaUI> banner) { _unlockAreaUI = std::move(banner); }
    game::WorldMapCameraController* WorldMapCameraController() const { return _worldMapCameraController.Get(); }
    void SetWorldMapCameraController(engine::Ref<game::WorldMapCameraController> controller)
    {
        _worldMapCameraController = std::move(controller);
    }
    game::WorldMapCameraPinchZoom* WorldMapCameraPinchZoom() const { return _worldMapCameraPinchZoom.Get(); }
    void SetWorldMapCameraPinchZoom(engine::Ref<game::WorldMapCameraPinchZoom> gestures)
    {
        _worldMapCameraPinchZoom = std::move(gestures);
    }
    engine::Rect DefaultWorldLimit() const { return _defaultWorldLimit; }
    engine::Rect BigWorldLimit() const { return _bigWorldLimit; }
    void SetWorldLimits(engine::Rect defaultLimit, engine::Rect bigLimit)
    {
        _defaultWorldLimit = defaultLimit;
        _bigWorldLimit = bigLimit;
    }

    /// Start-up: initialises every placement in list order, then SetupBiggestCameraLimit.
    void Initialize();
    /// The gameplay manager's main world data gets the big limit and the camera is clamped into
    /// it. Does nothing to a world data or camera that is not there.
    void SetupBiggestCameraLimit();

private:
    std::vector<engine::Ref<UnlockAreaPlacement>> _unlockAreaPlacements;
    engine::Ref<game::UnlockAreaUI> _unlockAreaUI;
    engine::Ref<game::WorldMapCameraController> _worldMapCameraController;
    engine::Ref<game::WorldMapCameraPinchZoom> _worldMapCameraPinchZoom;
    engine::Rect _defaultWorldLimit;
    engine::Rect _bigWorldLimit;
};

} // namespace civic::game
