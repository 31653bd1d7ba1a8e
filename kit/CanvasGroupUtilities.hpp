#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/CanvasGroup.hpp"

#include <functional>

namespace civic::kit {

/// Shows and hides the UI panel it sits on through the panel's canvas group: a hidden panel is
/// transparent, ignores input and lets touches through to what lies behind it, but stays active so
/// that it keeps its state and can fade.
///
/// Fades tween the group's alpha in scaled time with the tweening library's default ease, start
/// moving in the next frame and return at once. A new fade does not stop one already running on
/// the same group; both write the alpha until each ends. A fade dies with the group, without its
/// completion work. Without a canvas group on the object every operation does nothing and every
/// property reads false.
class CanvasGroupUtilities : public engine::Component {
public:
    /// With the host's reduced motion on, fades last this share of their length.
    static constexpr float ReducedMotionFadeScale = 0.25f;

    /// The group on this object, looked up on first use (and again while there is none).
    engine::CanvasGroup* CanvasGroup();

    /// Alpha is not exactly 0.
    bool IsVisible();
    /// Alpha is approximately 1.
    bool IsFullyVisible();
    bool IsInteractable();
    bool IsBlockingRaycasts();

    void ShowGroup(bool isInteractable = true, bool isBlockingRaycasts = true);
    /// Input is switched on at once; the alpha fades up to 1 over `duration` seconds.
    void ShowGroup(float duration, std::function<void()> onComplete = {});
    void HideGroup();
    /// The alpha fades to 0 over `duration` seconds; input stays on until the fade ends, then
    /// HideGroup() runs, then `onComplete`.
    void HideGroup(float duration, std::function<void()> onComplete = {});
    void SetGroupVisibility(bool isVisible, bool isInteractable = true, bool isBlockingRaycasts = true);
    /// The alpha is rounded to 0 or 1 (ties to even, so a half-faded panel counts as hidden); a
    /// hidden panel is then shown and a visible one hidden.
    void ToggleGroupVisibility(bool isInteractable = true, bool isBlockingRaycasts = true);
    /// Input on; alpha unchanged.
    void SetInteractable();

private:
    float FadeLength(float duration) const;

    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

} // namespace civic::kit
