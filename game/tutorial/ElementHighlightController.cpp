/*
 * Animates the highlight with two tween handles, one for the overlay's opacity and one for the
 * scale of whichever frame is shown. The public show calls go through FadeOverlay or ShowFrame,
 * which kill the handle's previous tween, start the new one and wrap it in a task. Hide stops
 * both, then resets the overlay and deactivates the rest, so it can be called at any moment of an
 * animation.
 */
#include "game/tutorial/ElementHighlightController.hpp"

#include "engine/GameObject.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <vector>

namespace civic::game {
namespace {

void SetShown(engine::GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void SetShown(engine::RectTransform* rect, bool shown)
{
    if (rect)
        rect->GetGameObject().SetActive(shown);
}

} // namespace

void ElementHighlightController::Awake()
{
    // What the highlight draws only shows: a hit on it would count as a tap on the UI and keep the
    // framed element, a world object below the UI included, from receiving it.
    if (auto* overlay = _elements.Overlay.Get()) {
        overlay->SetBlocksRaycasts(false);
        overlay->SetInteractable(false);
    }
    // Collects the roots first, so that one pass below covers the overlay, both frames and the
    // arrow alike; missing ones are left out.
    std::vector<engine::GameObject*> shown;
    if (auto* overlay = _elements.Overlay.Get())
        shown.push_back(&overlay->GetGameObject());
    for (engine::RectTransform* frame : {_elements.RectangleView.Get(), _elements.CircleView.Get()})
        if (frame)
            shown.push_back(&frame->GetGameObject());
    if (auto* arrow = _elements.Arrow.Get())
        shown.push_back(arrow);
    for (engine::GameObject* object : shown)
        for (engine::Graphic* graphic : object->GetComponentsInChildren<engine::Graphic>(true))
            graphic->SetRaycastTarget(false);
}

// Takes the tween by value: the coroutine keeps its own handle, and a later show call can
// overwrite the member while this task still waits.
engine::Task<> ElementHighlightController::AwaitTween(engine::Tween tween) { co_await tween.AwaitCompletion(); }

engine::Task<> ElementHighlightController::ShowOverlayAsync() { return FadeOverlay(1); }

engine::Task<> ElementHighlightController::HideOverlayAsync() { return FadeOverlay(0); }

engine::Task<> ElementHighlightController::FadeOverlay(float alpha)
{
    // Not a coroutine itself, so that the fade starts at the call and not when the task is awaited.
    auto* overlay = _elements.Overlay.Get();
    // A caller still gets a task it can await, made from an empty tween.
    if (!overlay)
        return AwaitTween({});
    // One fade at a time may drive the opacity. A hide soon after a show would otherwise leave two
    // tweens writing toward 0 and 1.
    _overlayTween.Kill();
    _overlayTween = engine::DOFade(*overlay, alpha, OverlayFadeDuration);
    _overlayTween.SetLink(*this);
    return AwaitTween(_overlayTween);
}

engine::Task<> ElementHighlightController::ShowRectangleAsync(engine::Vec3 position, engine::Vec2 size,
                                                               CoordinationSpace space)
{
    return ShowFrame(_elements.RectangleView.Get(), _elements.CircleView.Get(), position, size, space);
}

engine::Task<> ElementHighlightController::ShowCircleAsync(engine::Vec3 position, engine::Vec2 size,
                                                            CoordinationSpace space)
{
    // Switched on here because ShowFrame, which the rectangle shares, does not touch the arrow.
    SetShown(_elements.Arrow.Get(), true);
    return ShowFrame(_elements.CircleView.Get(), _elements.RectangleView.Get(), position, size, space);
}

engine::Task<> ElementHighlightController::ShowFrame(engine::RectTransform* shown, engine::RectTransform* hidden,
                                                      engine::Vec3 position, engine::Vec2 size, CoordinationSpace space)
{
    // From here on a world point is handled as an anchored one and takes the same branch as Canvas
    // below.
    if (space == CoordinationSpace::World)
        position = ConvertToAnchoredWorldPosition(position);
    SetShown(shown, true);
    SetShown(hidden, false);
    // Tested after the switch above, so the other frame goes away even when the requested one is
    // missing.
    if (!shown)
        return AwaitTween({});
    shown->SetSizeDelta(size);
    // Set before the tween starts, which then only needs the end value: a frame 100 wide appears
    // 300 wide and shrinks to 100 in 0.2 s.
    shown->SetLocalScale({FrameStartScale, FrameStartScale, FrameStartScale});
    // Only this case uses z; an anchored position takes x and y alone.
    if (space == CoordinationSpace::Position)
        shown->SetPosition(position);
    else
        shown->SetAnchoredPosition({position.x, position.y});
    // The handle may still belong to the other frame, as the rectangle and the circle share it.
    _frameTween.Kill();
    _frameTween = engine::DOScale(*shown, 1, FrameDuration);
    return AwaitTween(_frameTween);
}

void ElementHighlightController::Hide()
{
    // Stopped where they are: Kill without completing.
    _frameTween.Kill();
    _overlayTween.Kill();
    // Goes by target as well as by handle, to reach tweens on these objects that the two members
    // do not hold.
    for (engine::RectTransform* frame : {_elements.RectangleView.Get(), _elements.CircleView.Get()})
        if (frame)
            engine::Tweens::Kill(*frame);
    if (auto* overlay = _elements.Overlay.Get()) {
        engine::Tweens::Kill(*overlay);
        // A killed fade leaves the opacity partway, so it is cleared by hand.
        overlay->SetAlpha(0);
    }
    HideElements();
}

void ElementHighlightController::HideElements()
{
    SetShown(_elements.RectangleView.Get(), false);
    SetShown(_elements.CircleView.Get(), false);
    SetShown(_elements.Arrow.Get(), false);
}

engine::Vec3 ElementHighlightController::ConvertToAnchoredWorldPosition(engine::Vec3 worldPosition) const
{
    const engine::Camera* camera = engine::Camera::MainOf(App());
    const engine::RectTransform* rect = _elements.RectForCalculation.Get();
    if (!camera || !rect)
        return {};
    const engine::Vec2 screen = camera->WorldToScreenPoint(worldPosition).XY();
    engine::Vec2 local;
    // A failed conversion gives the origin too, the same answer as for a missing camera or
    // rectangle.
    if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(*rect, screen, local))
        return {};
    return {local.x, local.y, 0};
}

} // namespace civic::game
