#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"

#include <string>

namespace civic::engine {

class RectTransform;

/// A viewport that shows part of a larger content element and moves it: dragged by a finger (or
/// the mouse), gliding on after a flick and slowing down, stepped by the mouse wheel, and never
/// past either end (the first child at the viewport's top edge at the start, the last one at its
/// bottom edge at the end). What lies outside the viewport is neither drawn nor hit (the viewport
/// carries a RectMask).
///
/// Shape: the view sits on the viewport element, which should carry a raycast-target graphic so
/// that a finger landing between the content's children still moves it; the content element is
/// a child of the viewport. The view owns the content's placement: every frame it pins the
/// content's top-left corner to the viewport's, stretches it across the axes that do not scroll,
/// and sizes it along the axes that do to fit its active children when the content carries a
/// layout group (otherwise the content keeps its own size there).
///
/// Taps that travel less than the event system's drag threshold are not drags and reach the
/// buttons inside; a press that catches the content while it glides stops it and clicks nothing.
/// Motion follows unscaled time, so the list moves while the game is paused.
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// Share of the speed left after one second of gliding.
    static constexpr float DefaultDecelerationRate = 0.135f;
    /// Units moved per wheel step.
    static constexpr float DefaultWheelStep = 160;
    /// Units per second below which a glide stops.
    static constexpr float StopSpeed = 1;
    /// Units per second above which a press counts as catching a glide (and clicks nothing).
    static constexpr float CatchSpeed = 60;
    /// The scroll indicator's handle is never shorter than this many units.
    static constexpr float MinimumHandleLength = 48;

    RectTransform* Content() const { return _content.Get(); }
    /// Placed (pinned, sized, moved to the current position) at once and then every frame.
    void SetContent(Ref<RectTransform> content);
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    /// Off: the content stops when the finger lifts.
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    float DecelerationRate() const { return _decelerationRate; }
    /// Clamped to 0..1.
    void SetDecelerationRate(float rate);
    float WheelStep() const { return _wheelStep; }
    void SetWheelStep(float units) { _wheelStep = units; }
    /// Optional: a track element (shown only while the content outgrows the viewport) and the
    /// handle inside it, sized to the share of the content in view and placed at the position.
    void SetVerticalIndicator(Ref<RectTransform> track, Ref<RectTransform> handle);

    /// How far the content has moved from its start, in the viewport's local units: x to the
    /// left, y upwards; each between 0 and MaxScrollPosition.
    Vec2 ScrollPosition() const { return _position; }
    /// Clamped to the ends; stops any glide, ends a drag under way and places the content at once.
    void SetScrollPosition(Vec2 position);
    /// The content's length past the viewport's on each scrolling axis (0 when it fits).
    Vec2 MaxScrollPosition() const;
    /// Units per second, in the sense of ScrollPosition.
    Vec2 Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }
    /// Back to the start (the first child at the top), at once.
    void ScrollToStart() { SetScrollPosition({}); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* Viewport() const;
    /// The content's length along an axis (0 x, 1 y) as this view lays it out.
    float ContentLength(int axis) const;
    /// Pins, sizes and moves the content for the current position.
    void PlaceContent();
    /// The position brought within the ends; the axes that do not scroll stay at 0.
    Vec2 Clamped(Vec2 position) const;
    /// A screen point in the viewport's local units, false when it maps onto nothing.
    bool LocalPoint(Vec2 screenPoint, Vec2& local) const;
    void UpdateIndicator();

    Ref<RectTransform> _content;
    Ref<RectTransform> _indicatorTrack;
    Ref<RectTransform> _indicatorHandle;
    bool _vertical = true;
    bool _horizontal = false;
    bool _inertia = true;
    float _decelerationRate = DefaultDecelerationRate;
    float _wheelStep = DefaultWheelStep;
    Vec2 _position;
    Vec2 _previousPosition;
    Vec2 _velocity;
    bool _dragging = false;
    int _dragPointer = 0;
    Vec2 _dragStartPointer;
    Vec2 _dragStartPosition;
};

/// A scroll view of `size` under `parent` (centred on it, like the factory's other elements): the
/// viewport with a clear raycast-target image, a RectMask and the view, and an empty content
/// element under it for the caller to fill.
ScrollView& CreateScrollView(RectTransform& parent, std::string name, Vec2 size);

} // namespace civic::engine
