#include "game/hiddenobjects/TutorialHighlight.hpp"

#include "engine/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/hiddenobjects/ClaimFlights.hpp"

namespace civic::game {
namespace {

engine::Task<> AwaitTween(engine::Tween tween)
{
    engine::TweenAwaiter done = tween.AwaitCompletion();
    co_await done;
}

} // namespace

void TutorialHighlight::Awake() { Hide(); }

engine::Task<> TutorialHighlight::FadeOverlay(float alpha)
{
    auto* overlay = _elements.Overlay.Get();
    if (!overlay)
        return AwaitTween({});
    engine::Tweens::Kill(*overlay);
    overlay->GetGameObject().SetActive(true);
    // The layer only dims: touches go through to the element it frames.
    overlay->SetBlocksRaycasts(false);
    overlay->SetInteractable(false);
    return AwaitTween(engine::DOFade(*overlay, alpha, FadeDuration));
}

engine::Task<> TutorialHighlight::ShowOverlayAsync() { return FadeOverlay(1); }

engine::Task<> TutorialHighlight::HideOverlayAsync() { return FadeOverlay(0); }

engine::Vec3 TutorialHighlight::ConvertToAnchoredWorldPosition(engine::Vec3 worldPosition) const
{
    const auto* rect = _elements.RectForCalculation.Get();
    return rect ? ClaimFlights::WorldToRootLocal(*rect, worldPosition) : engine::Vec3{};
}

engine::Task<> TutorialHighlight::ShowCircleAsync(engine::Vec3 position, engine::Vec2 size, HighlightSpace space)
{
    auto* circle = _elements.CircleView.Get();
    if (!circle)
        return AwaitTween({});
    if (space == HighlightSpace::World)
        position = ConvertToAnchoredWorldPosition(position);
    circle->GetGameObject().SetActive(true);
    if (auto* arrow = _elements.Arrow.Get())
        arrow->SetActive(true);
    engine::Tweens::Kill(*circle);
    circle->SetSizeDelta(size);
    circle->SetLocalScale({FrameStartScale, FrameStartScale, 1});
    if (space == HighlightSpace::Position)
        circle->SetPosition(position);
    else
        circle->SetAnchoredPosition(position.XY());
    return AwaitTween(engine::DOScale(*circle, 1.0f, FrameDuration));
}

void TutorialHighlight::HideElements()
{
    if (auto* circle = _elements.CircleView.Get())
        circle->GetGameObject().SetActive(false);
    if (auto* arrow = _elements.Arrow.Get())
        arrow->SetActive(false);
}

void TutorialHighlight::Hide()
{
    if (auto* circle = _elements.CircleView.Get())
        engine::Tweens::Kill(*circle);
    if (auto* overlay = _elements.Overlay.Get()) {
        engine::Tweens::Kill(*overlay);
        overlay->SetAlpha(0);
        overlay->SetBlocksRaycasts(false);
    }
    HideElements();
}

} // namespace civic::game
