/*
 * Shows, hides and fades a canvas group, setting its alpha together with its two input switches.
 * Instant changes set the three values directly; timed ones run a tween from FadeAlpha, with input
 * switched on at the start of a show and off at the end of a hide. The group is found and cached
 * by CanvasGroup; without one, showing and hiding do nothing, not even call the completion
 * callback, and the queries answer false.
 */
#include "kit/CanvasGroupUtilities.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace civic::kit {
namespace {

/// Equal within a relative tolerance of one millionth, with a floor of a few smallest floats.
bool Approximately(float a, float b)
{
    // For 0 and 0 the relative part is 0, and the strict comparison below would fail; the floor
    // makes them equal.
    const float tolerance = std::max(0.000001f * std::max(std::abs(a), std::abs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(b - a) < tolerance;
}

/// Nearest whole number, ties to the even neighbour (0.5 → 0, 1.5 → 2), whatever the
/// floating-point environment's rounding mode.
float RoundHalfToEven(float value)
{
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction > 0.5f)
        return lower + 1;
    if (fraction < 0.5f)
        return lower;
    return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

void Hide(engine::CanvasGroup& group)
{
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
}

engine::Tween FadeAlpha(engine::CanvasGroup& group, float endValue, float duration)
{
    // The tween outlives this call, so both callbacks hold a Ref and check it: with the group
    // gone, reading gives 0 and writing is skipped.
    engine::Ref<engine::CanvasGroup> target(group);
    return engine::Tweens::To(
        group, [target] { return target ? target->Alpha() : 0.0f; },
        [target](float alpha) {
            if (target)
                target->SetAlpha(alpha);
        },
        endValue, duration);
}

} // namespace

engine::CanvasGroup* CanvasGroupUtilities::CanvasGroup()
{
    // Only a found group is cached; while there is none, the next call searches again.
    if (!_canvasGroup)
        _canvasGroup = GetComponent<engine::CanvasGroup>();
    return _canvasGroup.Get();
}

bool CanvasGroupUtilities::IsVisible()
{
    auto* group = CanvasGroup();
    return group && group->Alpha() != 0;
}

bool CanvasGroupUtilities::IsFullyVisible()
{
    auto* group = CanvasGroup();
    return group && Approximately(1.0f, group->Alpha());
}

bool CanvasGroupUtilities::IsInteractable()
{
    auto* group = CanvasGroup();
    return group && group->Interactable();
}

bool CanvasGroupUtilities::IsBlockingRaycasts()
{
    auto* group = CanvasGroup();
    return group && group->BlocksRaycasts();
}

void CanvasGroupUtilities::ShowGroup(bool isInteractable, bool isBlockingRaycasts)
{
    auto* group = CanvasGroup();
    if (!group)
        return;
    group->SetAlpha(1);
    group->SetInteractable(isInteractable);
    group->SetBlocksRaycasts(isBlockingRaycasts);
}

float CanvasGroupUtilities::FadeLength(float duration) const
{
    return App().ReducedMotion() ? duration * ReducedMotionFadeScale : duration;
}

void CanvasGroupUtilities::ShowGroup(float duration, std::function<void()> onComplete)
{
    auto* group = CanvasGroup();
    if (!group)
        return;
    // Input works from the start of the fade, while the group may still be transparent.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    auto tween = FadeAlpha(*group, 1.0f, FadeLength(duration));
    if (onComplete)
        tween.OnComplete(std::move(onComplete));
}

void CanvasGroupUtilities::HideGroup()
{
    if (auto* group = CanvasGroup())
        Hide(*group);
}

void CanvasGroupUtilities::HideGroup(float duration, std::function<void()> onComplete)
{
    auto* group = CanvasGroup();
    if (!group)
        return;
    // The end work holds the group, not this component, so that it is safe if the component goes
    // first; the tween itself dies with the group.
    engine::Ref<engine::CanvasGroup> target(*group);
    // Until the tween ends this leaves the input switches as they were. Hide then sets alpha to
    // exactly 0 and turns input off before the callback runs, so the callback finds the group
    // hidden.
    FadeAlpha(*group, 0.0f, FadeLength(duration)).OnComplete([target, onComplete = std::move(onComplete)] {
        if (target)
            Hide(*target);
        if (onComplete)
            onComplete();
    });
}

void CanvasGroupUtilities::SetGroupVisibility(bool isVisible, bool isInteractable, bool isBlockingRaycasts)
{
    // The two input flags matter only for showing; hiding turns both switches off.
    if (isVisible)
        ShowGroup(isInteractable, isBlockingRaycasts);
    else
        HideGroup();
}

void CanvasGroupUtilities::ToggleGroupVisibility(bool isInteractable, bool isBlockingRaycasts)
{
    auto* group = CanvasGroup();
    if (!group)
        return;
    // Rounding makes a part-faded group choose a side: 0.3 and 0.5 become 0 and are shown, 0.7
    // becomes 1 and is hidden.
    group->SetAlpha(RoundHalfToEven(group->Alpha()));
    if (Approximately(group->Alpha(), 0.0f))
        ShowGroup(isInteractable, isBlockingRaycasts);
    else
        HideGroup();
}

void CanvasGroupUtilities::SetInteractable()
{
    auto* group = CanvasGroup();
    if (!group)
        return;
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
}

} // namespace civic::kit
