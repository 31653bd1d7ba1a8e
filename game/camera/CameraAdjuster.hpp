#pragma once

#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Ease.hpp"
#include "kit/Singleton.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace civic::engine {
class Camera;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class WorldMapCameraPinchZoom;

/// Moves the camera so that a world-anchored pop-up (the station panel) fits into the free area of
/// the screen: inside the side margins and clear of the HUD. With a gesture handler the move is a
/// short pan (and, when the player has zoomed in so far that the pop-up cannot fit, a zoom out of the
/// same length); without one the camera jumps at once. Pop-ups on a screen-overlay canvas never leave
/// the screen and are left alone.
///
/// The HUD is given as covering elements, screen-overlay rectangles counted with everything under
/// them. Each blocks a band across the whole screen: an element whose centre lies in the upper half
/// keeps pop-ups below its lowest edge, one in the lower half above its highest edge, each with the
/// bottom margin as a gap. Without covering elements the free area is the margins' alone.
class CameraAdjuster : public kit::Singleton<CameraAdjuster> {
public:
    /// Free space kept at each side, as a share of the screen; more at the top, where the HUD sits.
    static constexpr float DefaultSideMargin = 0.01f;
    static constexpr float DefaultTopMargin = 0.15f;
    static constexpr float PanDuration = 0.1f;
    static constexpr engine::Ease PanEase = engine::Ease::OutQuad;
    /// Shifts smaller than this (world units, on both axes) are not worth a move.
    static constexpr float MinimumShift = 0.01f;

    // Scene data.
    engine::Camera* GetCamera() const { return _camera.Get(); }
    void SetCamera(engine::Ref<engine::Camera> camera) { _camera = std::move(camera); }
    WorldMapCameraPinchZoom* WorldMapCameraInputHandler() const { return _worldMapCameraInputHandler.Get(); }
    void SetWorldMapCameraInputHandler(engine::Ref<WorldMapCameraPinchZoom> handler)
    {
        _worldMapCameraInputHandler = std::move(handler);
    }
    float LeftMargin() const { return _leftMargin; }
    float RightMargin() const { return _rightMargin; }
    float BottomMargin() const { return _bottomMargin; }
    float TopMargin() const { return _topMargin; }
    void SetMargins(float left, float right, float bottom, float top)
    {
        _leftMargin = left;
        _rightMargin = right;
        _bottomMargin = bottom;
        _topMargin = top;
    }

    const std::vector<engine::Ref<engine::RectTransform>>& CoveringElements() const { return _coveringElements; }
    /// The HUD's elements, hidden ones included (they may show while a pop-up is open).
    void SetCoveringElements(std::vector<engine::Ref<engine::RectTransform>> elements)
    {
        _coveringElements = std::move(elements);
    }

    /// The part of the screen a pop-up may take, in viewport units (0…1 across and up). Without a
    /// camera, the margins' area.
    engine::Rect FreeViewportArea() const;

    /// Logs a warning and does nothing when the pop-up or the camera is missing.
    void AdjustCameraToFitPopup(engine::RectTransform* popupRectTransform);
    /// Moves the pop-up itself, at once, by the least that puts it into the free area as the camera
    /// shows it now (or, when it is taller than the area, its top edge at the area's top): for where
    /// the camera could not make room, at the edges of the world limit. Does nothing without a
    /// pop-up or camera, or for a pop-up on a screen overlay.
    void KeepPopupInFreeArea(engine::RectTransform* popupRectTransform);

private:
    /// The pop-up with everything under it, in viewport units; none for a pop-up on a screen
    /// overlay. `logHidden` logs "Is false" for each of its own corners off the screen.
    std::optional<engine::Rect> ViewportRect(const engine::RectTransform& popup, bool logHidden) const;
    /// The covering elements' bands: the lowest edge of the upper ones and the highest of the lower
    /// ones, in viewport units.
    std::pair<float, float> HudBands() const;
    /// The record's zoom limit when the gesture handler has one; no limit otherwise.
    float MaxOrthographicSize();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<WorldMapCameraPinchZoom> _worldMapCameraInputHandler;
    std::vector<engine::Ref<engine::RectTransform>> _coveringElements;
    float _leftMargin = DefaultSideMargin;
    float _rightMargin = DefaultSideMargin;
    float _bottomMargin = DefaultSideMargin;
    float _topMargin = DefaultTopMargin;
};

} // namespace civic::game
