/*
 * Listens to the button's clicks while enabled and answers with a press animation followed by
 * idle. OnEnable starts idle, reads the press length and adds the listener. PlayAnimation runs
 * PressThenIdle as a coroutine and keeps its handle in _pressRoutine, which lets a new click
 * cancel the old wait.
 */
#include "game/widgets/PressAnimatedButton.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {

engine::Delegate<void()> PressAnimatedButton::PlayAnimationDelegate()
{
    return {this, &PressAnimatedButton::PlayAnimation};
}

void PressAnimatedButton::OnEnable()
{
    if (auto* art = _buttonArt.Get()) {
        PlayArtAnimation(*art, _idleAnimationName, true);
        // The present value is the fallback, so art without that animation leaves the duration as
        // it was.
        _animationDuration = ArtAnimationLength(*art, _animationName, _animationDuration);
    }
    if (auto* button = _button.Get())
        button->OnClick().Add(PlayAnimationDelegate());
}

void PressAnimatedButton::OnDisable()
{
    // The delegate is built anew here, so removal relies on it matching the added one by object
    // and method.
    if (auto* button = _button.Get())
        button->OnClick().Remove(PlayAnimationDelegate());
}

void PressAnimatedButton::PlayAnimation()
{
    auto* button = _button.Get();
    if (!GetGameObject().ActiveInHierarchy() || !button || !button->Interactable())
        return;
    // Quick taps: idle follows the last press by the full length, not an earlier one.
    StopCoroutine(_pressRoutine);
    _pressRoutine = StartCoroutine(PressThenIdle());
}

engine::Task<> PressAnimatedButton::PressThenIdle()
{
    auto* art = _buttonArt.Get();
    auto* button = _button.Get();
    if (!art || !art->Enabled() || !button || !button->Interactable())
        co_return;
    PlayArtAnimation(*art, _animationName, false);
    co_await engine::Seconds(_animationDuration);
    // The art is fetched again because it may have gone during the wait.
    if (auto* idleArt = _buttonArt.Get())
        PlayArtAnimation(*idleArt, _idleAnimationName, true);
}

} // namespace civic::game
