#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Input.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"
#include "kit/Singleton.hpp"

#include <array>
#include <optional>
#include <vector>

namespace civic::game {

class WorldMapCameraController;
struct WorldData;

/// Turns finger gestures into movement of the world-map camera: one finger drags the map (with
/// inertia after it lifts), two fingers pinch-zoom around their midpoint, and after release the zoom
/// glides back into a comfortable band inside the hard limits. It also plays the scripted camera
/// motion other parts ask for: look-at pans and quick focus / unfocus zooms. While one of those
/// runs, or while deactivated, gestures are ignored.
///
/// It never moves the camera itself: it edits the controller's WorldData (TravelCameraPosition and
/// OrthographicSize) and the WorldMapCameraController on the same object clamps and applies them.
/// Without a controller, a record or a camera with a size it does nothing.
///
/// A press counts for the map only when it begins off the UI (CanvasRaycaster), and only while the
/// UI event system is on: while UI input is switched off (EventSystemIntreruption) a new press
/// does not move the map either. Desktop stand-ins for the second finger, since a mouse has one: the
/// wheel zooms around the mouse as a pinch would (each step away from the user zooms in by
/// WheelZoomFactorPerStep), and dragging with EmulatedPinchButton held pinches around the point
/// where the button went down (two virtual fingers EmulatedPinchHalfSpan above and below it spread as
/// the mouse moves up, so up zooms in and down zooms out). Both pass the same UI test as a press.
class WorldMapCameraPinchZoom : public kit::Singleton<WorldMapCameraPinchZoom> {
public:
    /// Inertia after the finger lifts loses this share per second (about 8 % a frame at 60 fps, so a
    /// flick coasts for a fraction of a second).
    static constexpr float DefaultDecreaseSpeed = 5;
    /// Width, in world units of half-height, of the band at each end of the zoom range that the zoom
    /// glides out of after release, and the distance of the focus targets from the limits.
    static constexpr float DefaultZoomOffset = 0.5f;
    /// The share of the way back into the band covered per second (settles in about half a second).
    static constexpr float DefaultZoomLimitSpeed = 8;
    static constexpr float FocusDuration = 0.15f;
    static constexpr engine::Ease FocusEase = engine::Ease::OutFlash;
    /// Look-at targets end up this far above the camera's centre line.
    static constexpr engine::Vec3 LookAtTargetAboveCentre{0, 1, 0};
    static constexpr float WheelZoomFactorPerStep = 0.9f;
    /// The right mouse button.
    static constexpr int EmulatedPinchButton = 1;
    static constexpr float EmulatedPinchHalfSpan = 100;
    /// The virtual fingers never come closer than twice this (a bound on one drag's zoom-out).
    static constexpr float EmulatedPinchMinHalfSpan = 10;

    // Scene data.
    float DecreaseSpeed() const { return _decreaseSpeed; }
    void SetDecreaseSpeed(float speed) { _decreaseSpeed = speed; }
    float ZoomOffset() const { return _zoomOffset; }
    void SetZoomOffset(float offset) { _zoomOffset = offset; }
    float ZoomLimitSpeed() const { return _zoomLimitSpeed; }
    void SetZoomLimitSpeed(float speed) { _zoomLimitSpeed = speed; }

    /// The controller on the same object, looked up on first use; null when there is none.
    WorldMapCameraController* Controller();
    bool Activated() const { return _activated; }
    /// A look-at pan or a focus zoom is playing.
    bool IsAnimating() const;

    /// Enables gestures, forgets any gesture under way and the inertia, stops scripted motion.
    /// Logs "WorldMapCameraPinchZoom.Activate".
    void Activate();
    /// Disables gestures and stops scripted motion.
    void Deactivate();
    /// Stops scripted motion and forgets it.
    void ResetAlll();
    /// Zooms in to the near edge of the comfortable band.
    void Focus();
    /// Zooms out to the far edge of the comfortable band.
    void UnFocus();
    /// Tweens the wanted zoom from where it is now to `orthographicSize`; replaces a running focus
    /// zoom, which stops where it is.
    void PlayFocusSequence(float orthographicSize, float duration, engine::Ease ease);

    /// Pans the wanted camera position from `from` to `to` (the camera's parent space); replaces a
    /// running pan. Starts at once; the task completes when the pan completes or is stopped, and
    /// stays safe to await after this object is gone.
    engine::Task<> LookAtPositionSmoothAsync(engine::Vec3 from, engine::Vec3 to, float duration, engine::Ease ease);
    /// Pans from the wanted position to the one that looks at the world point `targetPosition`:
    /// the point less LookAtTargetAboveCentre, in the controller's Root space (the controller forces
    /// z afterwards).
    engine::Task<> LookAtPositionSmoothAsync(engine::Vec3 targetPosition, float duration, engine::Ease ease);
    /// With the host's reduced motion on, a pan puts the camera at its goal at its first frame instead
    /// of sweeping there (its length, and so everything that waits for it, is unchanged).
    void LookAtPositionSmooth(engine::Vec3 from, engine::Vec3 to, float duration, engine::Ease ease);
    void LookAtPositionSmooth(engine::Vec3 targetPosition, float duration, engine::Ease ease);

protected:
    void Awake() override;
    void Update() override;

private:
    /// Where the primary pointer (first touch, or left button) or the pinch button went down this
    /// frame.
    static std::optional<engine::Vec2> PressThisFrame(const engine::InputState& input);
    static engine::Task<> AwaitPan(engine::Tween pan);
    /// This frame's fingers: the real touches, else the two virtual ones of a pinch-button drag.
    std::vector<engine::Touch> Fingers(const engine::InputState& input) const;
    bool IsOverUi(engine::Vec2 screenPoint) const;
    void StopAnimations();
    engine::Tween StartPan(engine::Vec3 from, engine::Vec3 to, float duration, engine::Ease ease);
    engine::Vec3 LookAtTarget(engine::Vec3 targetPosition);
    /// A camera-space shift turned into world axes by this object's rotation.
    engine::Vec3 ToWorldAxes(engine::Vec2 shift) const;

    void Drag(WorldData& data, const engine::Touch& finger, float pixelHeight);
    void Pinch(WorldData& data, engine::Vec2 now0, engine::Vec2 now1, engine::Vec2 screen);
    void Release(WorldData& data);
    void ZoomAround(WorldData& data, engine::Vec2 screenPoint, float factor, engine::Vec2 screen);

    engine::Ref<WorldMapCameraController> _controller;
    float _decreaseSpeed = DefaultDecreaseSpeed;
    float _zoomOffset = DefaultZoomOffset;
    float _zoomLimitSpeed = DefaultZoomLimitSpeed;
    std::array<std::optional<engine::Vec2>, 2> _oldTouchPositions{};
    engine::Vec2 _oldTouchVector{};
    float _oldTouchDistance = 0;
    engine::Vec3 _lastTouchPosition{};
    engine::Vec3 _movingDirection{};
    bool _activateDrag = false;
    bool _zoomActivated = false;
    engine::Tween _lookAtSequence;
    engine::Tween _focusSequence;
    bool _activated = false;
    /// Where the pinch button went down, while it is held after going down off the UI.
    std::optional<engine::Vec2> _emulatedPinchAnchor;
};

} // namespace civic::game
