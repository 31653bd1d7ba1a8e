/*
 * Switches the button and its skin together, each part being optional: a missing button or missing
 * art leaves the other working.
 */
#include "game/widgets/ButtonAnimationUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {

engine::Action<>* ButtonAnimationUI::OnClick() const
{
    // The result points into the button itself, so it must not be kept beyond the button's life.
    auto* button = _button.Get();
    return button ? &button->OnClick() : nullptr;
}

void ButtonAnimationUI::SetInteractable(bool isInteractable)
{
    if (auto* button = _button.Get())
        button->SetInteractable(isInteractable);
    if (auto* art = _buttonArt.Get())
        SetArtSkin(*art, isInteractable ? _availableSkinName : _unavailableSkinName, this);
}

} // namespace civic::game
