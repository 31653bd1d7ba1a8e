#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/hiddenobjects/IHighlightController.hpp"

namespace civic::engine {
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

/// The hidden-objects lesson's highlight: a full-screen dimming layer that fades in and out over
/// FadeDuration, and a ring with a pointer that starts FrameStartScale times its size and shrinks onto
/// the element over FrameDuration. The layer lets every touch through.
class TutorialHighlight : public engine::Component, public IHighlightController {
public:
    static constexpr float FadeDuration = 0.1f;
    static constexpr float FrameDuration = 0.2f;
    static constexpr float FrameStartScale = 3;

    struct Elements {
        engine::Ref<engine::CanvasGroup> Overlay;
        engine::Ref<engine::RectTransform> CircleView;
        /// Shown with the circle.
        engine::Ref<engine::GameObject> Arrow;
        /// The rectangle whose local space world points are converted into.
        engine::Ref<engine::RectTransform> RectForCalculation;
    };

    // Scene data, set before the component wakes.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }

    engine::Task<> ShowOverlayAsync() override;
    engine::Task<> HideOverlayAsync() override;
    engine::Task<> ShowCircleAsync(engine::Vec3 position, engine::Vec2 size, HighlightSpace space) override;
    void HideElements() override;
    /// Stops every animation, clears the overlay at once and hides the elements.
    void Hide();
    /// Where a world point shows, in the calculation rectangle's local units.
    engine::Vec3 ConvertToAnchoredWorldPosition(engine::Vec3 worldPosition) const;

protected:
    void Awake() override;

private:
    engine::Task<> FadeOverlay(float alpha);

    Elements _elements;
};

} // namespace civic::game
