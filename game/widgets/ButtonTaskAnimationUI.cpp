/*
 * Turns a task state into button settings and swaps the one extra click action the component owns.
 * SetState applies the look first and then hands the action to SetButtonAction, which leaves the
 * button's other listeners alone.
 */
#include "game/widgets/ButtonTaskAnimationUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {

void ButtonTaskAnimationUI::OnEnable()
{
    PressAnimatedButton::OnEnable();
    // Restores the look of the last state, but with an empty action: enabling detaches the extra
    // action, so callers supply theirs afterwards.
    SetState(_currentState, {});
}

void ButtonTaskAnimationUI::SetState(ButtonState state, engine::Delegate<void()> action)
{
    _currentState = state;
    switch (state) {
    case ButtonState::Go: Apply(true, _yellowSkinName, GoText); break;
    case ButtonState::ClaimUnavailable: Apply(false, _graySkinName, ClaimText); break;
    case ButtonState::ClaimAvailable: Apply(true, _greenSkinName, ClaimText); break;
    }
    SetButtonAction(std::move(action));
    if (auto* art = _buttonArt.Get())
        art->Skeleton().SetSlotsToSetupPose();
}

void ButtonTaskAnimationUI::Apply(bool interactable, const std::string& skin, const char* text)
{
    if (auto* button = _button.Get())
        button->SetInteractable(interactable);
    if (auto* art = _buttonArt.Get())
        SetArtSkin(*art, skin, this);
    if (auto* label = _buttonText.Get())
        label->SetText(text);
}

void ButtonTaskAnimationUI::SetButtonAction(engine::Delegate<void()> action)
{
    auto* button = _button.Get();
    // The old action must be removed before it is overwritten, since the stored delegate is what
    // identifies it to the button. Otherwise one click would run both old and new.
    if (button && _customButtonAction)
        button->OnClick().Remove(_customButtonAction);
    _customButtonAction = std::move(action);
    if (button && _customButtonAction)
        button->OnClick().Add(_customButtonAction);
}

} // namespace civic::game
