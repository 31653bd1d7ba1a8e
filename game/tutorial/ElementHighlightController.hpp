#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "game/tutorial/CoordinationSpace.hpp"

namespace civic::engine {
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

/// Dims the screen and frames one element with a rectangle or a circle, to draw the player's eye to
/// it. A frame is shown three times too big and shrinks onto the element in FrameDuration; the
/// circle comes with an arrow.
///
/// The dimming layer, the frames and the arrow only show: at creation the controller makes them
/// (and everything under them) no hit target and the overlay non-blocking, so a tap on the framed
/// element, a world object below the UI included, reaches it and does not count as a tap on the
/// UI. A caller that wants everything else locked disables it by other means.
///
/// The asynchronous operations start their animation at once and return a task that completes
/// when it ends (or is stopped); the task may be dropped without awaiting it.
class ElementHighlightController : public engine::Component {
public:
    static constexpr float OverlayFadeDuration = 0.1f;
    static constexpr float FrameStartScale = 3;
    static constexpr float FrameDuration = 0.2f;

    /// The controller's scene objects; any may be missing, and what is missing is skipped.
    struct Elements {
        /// The full-screen dimming layer whose opacity is animated.
        engine::Ref<engine::CanvasGroup> Overlay;
        engine::Ref<engine::RectTransform> RectangleView;
        engine::Ref<engine::RectTransform> CircleView;
        /// The rectangle whose local space world points are converted into (the frames' parent).
        engine::Ref<engine::RectTransform> RectForCalculation;
        /// Shown with the circle.
        engine::Ref<engine::GameObject> Arrow;
    };

    const Elements& GetElements() const { return _elements; }
    void SetElements(Elements elements) { _elements = std::move(elements); }

    engine::Task<> ShowOverlayAsync();
    engine::Task<> HideOverlayAsync();
    engine::Task<> ShowRectangleAsync(engine::Vec3 position, engine::Vec2 size, CoordinationSpace space);
    engine::Task<> ShowCircleAsync(engine::Vec3 position, engine::Vec2 size, CoordinationSpace space);
    /// Stops every running animation of the frames and the overlay where it is, clears the overlay at
    /// once and hides the elements.
    void Hide();
    /// Deactivates the rectangle, the circle and the arrow.
    void HideElements();
    /// The world point projected to the screen by the main camera, as a point of
    /// RectForCalculation's local space, z = 0; the origin without a camera or that rectangle.
    engine::Vec3 ConvertToAnchoredWorldPosition(engine::Vec3 worldPosition) const;

protected:
    void Awake() override;

private:
    static engine::Task<> AwaitTween(engine::Tween tween);
    engine::Task<> FadeOverlay(float alpha);
    engine::Task<> ShowFrame(engine::RectTransform* shown, engine::RectTransform* hidden, engine::Vec3 position,
                             engine::Vec2 size, CoordinationSpace space);

    Elements _elements;
    engine::Tween _overlayTween;
    engine::Tween _frameTween;
};

} // namespace civic::game
