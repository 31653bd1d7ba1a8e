/*
 * Turns pointer events into a press, a repeating hold and a release. OnPointerDown raises the
 * press event and starts RepeatWhilePressed; the pointer lifting or leaving goes through Release.
 * The methods share _isPressed: the repeat loop goes on only while it is set, and Stop clears it
 * whether the hold ends by release, by SetAvailable(false) or by the component being disabled.
 */
#include "game/widgets/LongPressButtonAnimationUI.hpp"

#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {

bool LongPressButtonAnimationUI::ButtonUsable() const
{
    auto* button = _button.Get();
    return button && button->Interactable();
}

void LongPressButtonAnimationUI::OnEnable()
{
    _isPressed = false;
    StopCoroutine(_repeatRoutine);
    auto* art = _buttonArt.Get();
    auto* button = _button.Get();
    if (!art || !button)
        return;
    SetArtSkin(*art, button->Interactable() ? ActiveSkinName : InactiveSkinName, this);
    PlayArtAnimation(*art, IdleAnimationName, true);
}

void LongPressButtonAnimationUI::OnDisable() { Stop(); }

void LongPressButtonAnimationUI::PlayIdle()
{
    if (auto* art = _buttonArt.Get(); art && _button)
        PlayArtAnimation(*art, IdleAnimationName, true);
}

void LongPressButtonAnimationUI::Stop()
{
    _isPressed = false;
    StopCoroutine(_repeatRoutine);
    PlayIdle();
}

void LongPressButtonAnimationUI::Release()
{
    // Stop clears the flag before the event is raised, so an exit followed by an up gives one
    // release, not two.
    if (!_isPressed)
        return;
    Stop();
    _onRelease.Invoke();
}

void LongPressButtonAnimationUI::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    if (!ButtonUsable() || _isPressed)
        return;
    _isPressed = true;
    if (auto* art = _buttonArt.Get())
        PlayArtAnimation(*art, PressAnimationName, false);
    _onPress.Invoke();
    StopCoroutine(_repeatRoutine);
    _repeatRoutine = StartCoroutine(RepeatWhilePressed());
}

void LongPressButtonAnimationUI::OnPointerUp(engine::PointerEventData& /*eventData*/) { Release(); }

void LongPressButtonAnimationUI::OnPointerExit(engine::PointerEventData& /*eventData*/) { Release(); }

void LongPressButtonAnimationUI::SetAvailable(bool isAvailable)
{
    auto* button = _button.Get();
    if (!button || button->Interactable() == isAvailable)
        return;
    button->SetInteractable(isAvailable);
    if (auto* art = _buttonArt.Get())
        SetArtSkin(*art, isAvailable ? ActiveSkinName : InactiveSkinName, this);
    if (!isAvailable)
        Stop();
    else if (!_isPressed)
        PlayIdle();
}

engine::Task<> LongPressButtonAnimationUI::RepeatWhilePressed()
{
    co_await engine::Seconds(InitialDelay);
    // A listener of the press event may already have ended the hold through Stop, yet the routine
    // starts after that event, so the state is checked again here.
    if (!_isPressed || !ButtonUsable()) {
        if (!_isPressed)
            PlayIdle();
        co_return;
    }
    if (auto* art = _buttonArt.Get())
        PlayArtAnimation(*art, LongPressAnimationName, true);
    // With the default interval of 0.2 the event comes 0.3, 0.5 and 0.7 seconds after the press,
    // and so on.
    while (_isPressed && ButtonUsable()) {
        _onLongPress.Invoke();
        co_await engine::Seconds(_longPressInterval);
    }
}

} // namespace civic::game
