#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace civic::engine {
class CanvasGroup;
} // namespace civic::engine

namespace civic::game {

/// A panel that fades out (and then lets touches through) and fades back in, through its canvas
/// group, in game time. A new fade replaces one still running, so a fade-in is never undone by the
/// end of an earlier fade-out.
class FadeOutUI : public engine::Component {
public:
    static constexpr float DefaultFadeDuration = 0.25f;
    static constexpr float FixedFadeInDuration = 0.25f;

    // Scene data.
    engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    void SetCanvasGroup(engine::Ref<engine::CanvasGroup> group) { _canvasGroup = std::move(group); }
    float FadeDuration() const { return _fadeDuration; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    float FadeInDuration() const { return FixedFadeInDuration; }

    /// Opacity to 0 over FadeDuration; then neither interactable nor blocking.
    void FadeOut();
    /// Interactable and blocking at once; opacity to 1 over FadeInDuration.
    void FadeIn();

protected:
    /// Fully visible and taking input.
    void Awake() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _fadeDuration = DefaultFadeDuration;
    engine::Tween _fade;
};

} // namespace civic::game
