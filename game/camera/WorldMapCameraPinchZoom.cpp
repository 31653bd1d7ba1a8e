#include "game/camera/WorldMapCameraPinchZoom.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/camera/Camera.hpp"
#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/input/CanvasRaycaster.hpp"

#include <cmath>

namespace civic::game {

using engine::Vec2;
using engine::Vec3;

void WorldMapCameraPinchZoom::Awake()
{
    Singleton::Awake();
    if (IsThisInstanceDestroyed())
        return;
    _oldTouchPositions = {};
    Activate();
}

WorldMapCameraController* WorldMapCameraPinchZoom::Controller()
{
    if (!_controller)
        _controller = GetComponent<WorldMapCameraController>();
    return _controller.Get();
}

bool WorldMapCameraPinchZoom::IsAnimating() const { return _lookAtSequence.IsActive() || _focusSequence.IsActive(); }

void WorldMapCameraPinchZoom::Activate()
{
    engine::Log::Info("WorldMapCameraPinchZoom.Activate", this);
    _activated = true;
    _oldTouchDistance = 0;
    _lastTouchPosition = {};
    _movingDirection = {};
    _activateDrag = false;
    _zoomActivated = false;
    StopAnimations();
}

void WorldMapCameraPinchZoom::Deactivate()
{
    _activated = false;
    StopAnimations();
}

void WorldMapCameraPinchZoom::ResetAlll() { StopAnimations(); }

void WorldMapCameraPinchZoom::StopAnimations()
{
    _lookAtSequence.Kill();
    _lookAtSequence = {};
    _focusSequence.Kill();
    _focusSequence = {};
}

void WorldMapCameraPinchZoom::Focus()
{
    if (WorldMapCameraController* controller = Controller(); controller && controller->WorldData())
        PlayFocusSequence(controller->WorldData()->MinOrthographicSize + _zoomOffset, FocusDuration, FocusEase);
}

void WorldMapCameraPinchZoom::UnFocus()
{
    if (WorldMapCameraController* controller = Controller(); controller && controller->WorldData())
        PlayFocusSequence(controller->WorldData()->MaxOrthographicSize - _zoomOffset, FocusDuration, FocusEase);
}

void WorldMapCameraPinchZoom::PlayFocusSequence(float orthographicSize, float duration, engine::Ease ease)
{
    _focusSequence.Kill();
    _focusSequence = {};
    WorldMapCameraController* controller = Controller();
    if (!controller || !controller->WorldData())
        return;
    // Each step writes into whichever record the controller uses by then.
    engine::Ref<WorldMapCameraController> target = controller;
    _focusSequence = engine::Tweens::Value<float>(controller->WorldData()->OrthographicSize, orthographicSize, duration,
                                                  [target](float size) {
                                                      if (target && target->WorldData())
                                                          target->WorldData()->OrthographicSize = size;
                                                  });
    _focusSequence.SetEase(ease).SetLink(*this);
}

engine::Tween WorldMapCameraPinchZoom::StartPan(Vec3 from, Vec3 to, float duration, engine::Ease ease)
{
    _lookAtSequence.Kill();
    _lookAtSequence = {};
    WorldMapCameraController* controller = Controller();
    if (!controller)
        return {};
    engine::Ref<WorldMapCameraController> target = controller;
    // Reduced motion: the camera is at its goal at once; the pan still lasts, so what waits for it waits
    // as long as before.
    if (App().ReducedMotion())
        from = to;
    _lookAtSequence = engine::Tweens::Value<Vec3>(from, to, duration, [target](Vec3 position) {
        if (target && target->WorldData())
            target->WorldData()->TravelCameraPosition = position;
    });
    _lookAtSequence.SetEase(ease).SetLink(*this);
    return _lookAtSequence;
}

engine::Task<> WorldMapCameraPinchZoom::AwaitPan(engine::Tween pan) { co_await pan.AwaitCompletion(); }

engine::Task<> WorldMapCameraPinchZoom::LookAtPositionSmoothAsync(Vec3 from, Vec3 to, float duration, engine::Ease ease)
{
    // Not a coroutine itself, so that the pan starts at the call and not when the task is awaited.
    return AwaitPan(StartPan(from, to, duration, ease));
}

engine::Task<> WorldMapCameraPinchZoom::LookAtPositionSmoothAsync(Vec3 targetPosition, float duration, engine::Ease ease)
{
    WorldMapCameraController* controller = Controller();
    if (!controller || !controller->WorldData())
        return AwaitPan({});
    return LookAtPositionSmoothAsync(controller->WorldData()->TravelCameraPosition, LookAtTarget(targetPosition),
                                     duration, ease);
}

void WorldMapCameraPinchZoom::LookAtPositionSmooth(Vec3 from, Vec3 to, float duration, engine::Ease ease)
{
    StartPan(from, to, duration, ease);
}

void WorldMapCameraPinchZoom::LookAtPositionSmooth(Vec3 targetPosition, float duration, engine::Ease ease)
{
    WorldMapCameraController* controller = Controller();
    if (!controller || !controller->WorldData())
        return;
    StartPan(controller->WorldData()->TravelCameraPosition, LookAtTarget(targetPosition), duration, ease);
}

Vec3 WorldMapCameraPinchZoom::LookAtTarget(Vec3 targetPosition)
{
    const Vec3 point = targetPosition - LookAtTargetAboveCentre;
    WorldMapCameraController* controller = Controller();
    engine::Transform* root = controller ? controller->Root() : nullptr;
    return root ? root->InverseTransformPoint(point) : point;
}

Vec3 WorldMapCameraPinchZoom::ToWorldAxes(Vec2 shift) const
{
    // The map is never tilted, so only the turn about z matters.
    const float degrees = GetTransform().EulerAngles().z;
    if (degrees == 0)
        return {shift, 0};
    const float radians = degrees * engine::Deg2Rad;
    const float c = std::cos(radians), s = std::sin(radians);
    return {shift.x * c - shift.y * s, shift.x * s + shift.y * c, 0};
}

bool WorldMapCameraPinchZoom::IsOverUi(Vec2 screenPoint) const
{
    CanvasRaycaster* raycaster = CanvasRaycaster::HasInstance() ? CanvasRaycaster::Instance() : nullptr;
    return raycaster && raycaster->IsPointerOverUI({screenPoint, 0});
}

std::optional<Vec2> WorldMapCameraPinchZoom::PressThisFrame(const engine::InputState& input)
{
    if (input.TouchCount() > 0 && input.GetTouch(0).Phase == engine::TouchPhase::Began)
        return input.GetTouch(0).Position;
    if (input.GetMouseButtonDown(engine::InputState::MouseFingerId) || input.GetMouseButtonDown(EmulatedPinchButton))
        return input.MousePosition();
    return std::nullopt;
}

std::vector<engine::Touch> WorldMapCameraPinchZoom::Fingers(const engine::InputState& input) const
{
    if (input.TouchCount() > 0 || !_emulatedPinchAnchor)
        return input.Touches();
    const Vec2 anchor = *_emulatedPinchAnchor;
    const float halfSpan
        = std::max(EmulatedPinchMinHalfSpan, EmulatedPinchHalfSpan + (input.MousePosition().y - anchor.y) / 2);
    return {engine::Touch{0, anchor + Vec2{0, halfSpan}, {}, engine::TouchPhase::Moved},
            engine::Touch{1, anchor - Vec2{0, halfSpan}, {}, engine::TouchPhase::Moved}};
}

void WorldMapCameraPinchZoom::Update()
{
    if (IsAnimating() || !_activated)
        return;
    WorldMapCameraController* controller = Controller();
    WorldData* data = controller ? controller->WorldData() : nullptr;
    const engine::Camera* camera = controller ? controller->TrevelCamera() : nullptr;
    if (!data || !camera || camera->PixelHeight() <= 0)
        return;
    const Vec2 screen{static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    const engine::InputState& input = App().Inputs();
    const bool hasEventSystem = CanvasRaycaster::CurrentEventSystem() != nullptr;

    if (auto press = PressThisFrame(input)) {
        if (!hasEventSystem || IsOverUi(*press)) {
            _oldTouchPositions = {};
            _movingDirection = {};
            _activateDrag = false;
        } else {
            _activateDrag = true;
        }
    }

    if (!input.GetMouseButton(EmulatedPinchButton))
        _emulatedPinchAnchor.reset();
    else if (input.GetMouseButtonDown(EmulatedPinchButton))
        _emulatedPinchAnchor = _activateDrag ? std::optional<Vec2>(input.MousePosition()) : std::nullopt;

    float wheelSteps = 0;
    if (input.MouseScrollDelta() != 0 && input.TouchCount() == 0 && !_emulatedPinchAnchor && hasEventSystem
        && !IsOverUi(input.MousePosition())) {
        // Turning the wheel over the map is a gesture that begins on the map.
        _activateDrag = true;
        wheelSteps = input.MouseScrollDelta();
    }

    if (!_activateDrag)
        return;
    const std::vector<engine::Touch> fingers = Fingers(input);
    if (fingers.empty()) {
        if (wheelSteps != 0)
            ZoomAround(*data, input.MousePosition(), std::pow(WheelZoomFactorPerStep, wheelSteps), screen);
        Release(*data);
    } else if (fingers.size() == 1) {
        if (!_zoomActivated)
            Drag(*data, fingers[0], screen.y);
    } else {
        Pinch(*data, fingers[0].Position, fingers[1].Position, screen);
    }
}

void WorldMapCameraPinchZoom::Drag(WorldData& data, const engine::Touch& finger, float pixelHeight)
{
    const Vec2 now = finger.Position;
    if (!_oldTouchPositions[0] || _oldTouchPositions[1]) {
        _oldTouchPositions[0] = now;
        _oldTouchPositions[1].reset();
        // Also the inertia's reference, so that a flick of a single frame is measured from where
        // the finger landed rather than from where the previous drag ended.
        _lastTouchPosition = {now, 0};
        return;
    }
    const float unitsPerPixel = data.OrthographicSize / pixelHeight * 2;
    data.TravelCameraPosition += ToWorldAxes((*_oldTouchPositions[0] - now) * unitsPerPixel);
    switch (finger.Phase) {
    case engine::TouchPhase::Began:
    case engine::TouchPhase::Stationary: _movingDirection = {}; break;
    case engine::TouchPhase::Moved: _movingDirection = {(_lastTouchPosition.XY() - now) * unitsPerPixel, 0}; break;
    default: break;
    }
    _oldTouchPositions[0] = now;
    _lastTouchPosition = {now, 0};
}

void WorldMapCameraPinchZoom::Pinch(WorldData& data, Vec2 now0, Vec2 now1, Vec2 screen)
{
    _zoomActivated = true;
    _movingDirection = {};
    if (!_oldTouchPositions[1] || !_oldTouchPositions[0]) {
        _oldTouchPositions = {now0, now1};
        _oldTouchVector = now0 - now1;
        _oldTouchDistance = _oldTouchVector.Magnitude();
        return;
    }
    const Vec2 old0 = *_oldTouchPositions[0];
    const Vec2 old1 = *_oldTouchPositions[1];
    // Bring the world point under the old midpoint to the centre, zoom, and put the centre back
    // under the new midpoint: that point stays under the fingers and the midpoint's motion pans.
    data.TravelCameraPosition += ToWorldAxes((old0 + old1 - screen) * data.OrthographicSize / screen.y);
    const float distance = (now0 - now1).Magnitude();
    // Fingers on one spot give no ratio; the zoom then holds until they part.
    if (distance > 0 && _oldTouchDistance > 0)
        data.OrthographicSize *= _oldTouchDistance / distance;
    data.TravelCameraPosition -= ToWorldAxes((now0 + now1 - screen) * data.OrthographicSize / screen.y);
    _oldTouchPositions = {now0, now1};
    _oldTouchVector = now0 - now1;
    _oldTouchDistance = distance;
}

void WorldMapCameraPinchZoom::ZoomAround(WorldData& data, Vec2 screenPoint, float factor, Vec2 screen)
{
    const Vec2 twice = screenPoint * 2 - screen;
    data.TravelCameraPosition += ToWorldAxes(twice * data.OrthographicSize / screen.y);
    data.OrthographicSize *= factor;
    data.TravelCameraPosition -= ToWorldAxes(twice * data.OrthographicSize / screen.y);
}

void WorldMapCameraPinchZoom::Release(WorldData& data)
{
    _zoomActivated = false;
    _oldTouchPositions = {};
    const float deltaTime = App().FrameTime().DeltaTime();

    const float t = engine::Clamp01(deltaTime * _decreaseSpeed);
    _movingDirection = _movingDirection + (Vec3{} - _movingDirection) * t;
    data.TravelCameraPosition += _movingDirection;

    const float glide = engine::Clamp01(deltaTime * _zoomLimitSpeed);
    const float nearEdge = data.MinOrthographicSize + _zoomOffset;
    const float farEdge = data.MaxOrthographicSize - _zoomOffset;
    if (data.OrthographicSize < nearEdge)
        data.OrthographicSize = engine::Lerp(data.OrthographicSize, nearEdge, glide);
    else if (data.OrthographicSize > farEdge)
        data.OrthographicSize = engine::Lerp(data.OrthographicSize, farEdge, glide);
}

} // namespace civic::game
