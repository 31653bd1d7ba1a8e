#pragma once

#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <vector>

namespace civic::engine {

/// What a pointer hit: a UI graphic's object, or (through the event system's world fallback) a
/// world object.
struct RaycastResult {
    Ref<GameObject> Target;
    Vec2 ScreenPosition;
    bool FromWorld = false;

    bool IsValid() const { return Target.Get() != nullptr; }
};

/// The state of one pointer (a finger, or the mouse as finger 0) handed to every pointer
/// handler. Positions are screen pixels, origin bottom-left, y up. Objects are read through
/// handles, so one destroyed mid-gesture reads as null.
class PointerEventData {
public:
    int PointerId() const { return _pointerId; }
    void SetPointerId(int id) { _pointerId = id; }
    Vec2 Position() const { return _position; }
    void SetPosition(Vec2 position) { _position = position; }
    /// Movement since the previous frame.
    Vec2 Delta() const { return _delta; }
    void SetDelta(Vec2 delta) { _delta = delta; }
    Vec2 PressPosition() const { return _pressPosition; }
    void SetPressPosition(Vec2 position) { _pressPosition = position; }
    /// Wheel steps this frame for a scroll event (y positive away from the user).
    Vec2 ScrollDelta() const { return _scrollDelta; }
    void SetScrollDelta(Vec2 delta) { _scrollDelta = delta; }

    /// What is under the pointer this frame.
    const RaycastResult& PointerCurrentRaycast() const { return _currentRaycast; }
    void SetPointerCurrentRaycast(RaycastResult result) { _currentRaycast = std::move(result); }
    /// What was under the pointer when it went down.
    const RaycastResult& PointerPressRaycast() const { return _pressRaycast; }
    void SetPointerPressRaycast(RaycastResult result) { _pressRaycast = std::move(result); }

    /// The object the pointer is over (the hit itself, not its handler).
    GameObject* PointerEnter() const { return _pointerEnter.Get(); }
    void SetPointerEnter(GameObject* object) { _pointerEnter = object; }
    /// The object that took the press (its down handler, else its click handler).
    GameObject* PointerPress() const { return _pointerPress.Get(); }
    void SetPointerPress(GameObject* object) { _pointerPress = object; }
    /// The object hit by the press, handler or not.
    GameObject* RawPointerPress() const { return _rawPointerPress.Get(); }
    void SetRawPointerPress(GameObject* object) { _rawPointerPress = object; }
    /// The drag handler found at the press.
    GameObject* PointerDrag() const { return _pointerDrag.Get(); }
    void SetPointerDrag(GameObject* object) { _pointerDrag = object; }
    /// The objects that were sent an enter and no exit yet, the hit first.
    const std::vector<Ref<GameObject>>& Hovered() const { return _hovered; }
    std::vector<Ref<GameObject>>& Hovered() { return _hovered; }

    bool Dragging() const { return _dragging; }
    void SetDragging(bool dragging) { _dragging = dragging; }
    /// Cleared when a drag takes the gesture over; a handler may clear it to cancel the click.
    bool EligibleForClick() const { return _eligibleForClick; }
    void SetEligibleForClick(bool eligible) { _eligibleForClick = eligible; }
    /// Presses in quick succession on the same object (double taps).
    int ClickCount() const { return _clickCount; }
    void SetClickCount(int count) { _clickCount = count; }
    /// When the last press happened, in unscaled seconds since the application started.
    double ClickTime() const { return _clickTime; }
    void SetClickTime(double time) { _clickTime = time; }

private:
    int _pointerId = 0;
    Vec2 _position, _delta, _pressPosition, _scrollDelta;
    RaycastResult _currentRaycast, _pressRaycast;
    Ref<GameObject> _pointerEnter, _pointerPress, _rawPointerPress, _pointerDrag;
    std::vector<Ref<GameObject>> _hovered;
    bool _dragging = false;
    bool _eligibleForClick = false;
    int _clickCount = 0;
    double _clickTime = -1;
};

} // namespace civic::engine
