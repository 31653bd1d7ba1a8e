#pragma once

namespace civic::engine {

class PointerEventData;

// Interfaces a component implements to hear pointer events. The event system sends each event to
// the nearest object, from the hit upwards, that has an active, enabled component implementing
// it, and there to every such component.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Sent when the pointer is released over the same object that took the press.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    /// Sent to every object from the hit up to the first one the pointer was already over.
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    /// Sent to the objects the pointer left, and to all of them when a finger lifts.
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    /// Sent to the drag handler found when a finger lands, before any drag begins (and whether one
    /// begins or not): something that moves by itself, such as a list gliding on, stops here.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Sent each frame the pointer moves while dragging; the drag handler also decides which
    /// object the drag belongs to.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    /// Sent when the mouse wheel turns over a UI element (ScrollDelta), to the nearest handler from
    /// the element under the mouse upwards.
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace civic::engine
