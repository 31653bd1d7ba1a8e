#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"

namespace civic::game {

/// How a highlight position is given.
enum class HighlightSpace {
    /// A world point, converted to the frame's anchored position through the main camera.
    World,
    /// An anchored position already.
    Canvas,
    /// A world position for the frame's own transform (a UI element's position).
    Position,
};

/// What a guided lesson asks of the screen's highlight: dim it, frame one element with a circle that
/// shrinks onto it, and take both away again. The dimming never takes touches, so the framed
/// element stays pressable.
class IHighlightController {
public:
    virtual ~IHighlightController() = default;
    virtual engine::Task<> ShowOverlayAsync() = 0;
    virtual engine::Task<> HideOverlayAsync() = 0;
    /// A circle of `size` around `position`.
    virtual engine::Task<> ShowCircleAsync(engine::Vec3 position, engine::Vec2 size, HighlightSpace space) = 0;
    /// Hides the frame and its pointer at once (the overlay keeps its state).
    virtual void HideElements() = 0;
};

} // namespace civic::game
