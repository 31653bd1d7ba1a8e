/*
 * Plays a scale timeline when an interactable button is pressed or a drag leaves it. Both handlers
 * go through IsInteractable to PlaySquash, which resets the scales, kills the running sequence and
 * builds a new one from the step tables. The sequence is linked to this component and held in
 * _sequence for the next restart.
 */
#include "game/widgets/TweenButtonAnimation.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace civic::game {
namespace {

template <std::size_t N>
void InsertSteps(engine::Sequence& sequence, engine::Transform& target, const std::array<TweenButtonAnimation::Step, N>& steps)
{
    // Starts are absolute times, so a gap holds the scale: the button reaches 1.05 at 0.15 s and
    // stays there until 0.2 s.
    for (const auto& step : steps)
        sequence.Insert(step.Start, engine::DOScale(target, step.Scale, step.Duration));
}

} // namespace

engine::Button* TweenButtonAnimation::InteractableButton()
{
    if (!_buttonLookedUp) {
        // Set even when no button is found, so the lookup runs once and a button added later goes
        // unnoticed.
        _buttonLookedUp = true;
        _interactableButton = GetComponent<engine::Button>();
    }
    return _interactableButton.Get();
}

bool TweenButtonAnimation::IsInteractable()
{
    auto* button = InteractableButton();
    return button && button->Interactable();
}

void TweenButtonAnimation::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    if (IsInteractable())
        PlaySquash();
}

void TweenButtonAnimation::OnPointerExit(engine::PointerEventData& eventData)
{
    if (eventData.Dragging() && IsInteractable())
        PlaySquash();
}

void TweenButtonAnimation::PlaySquash()
{
    engine::Transform& button = GetTransform();
    button.SetLocalScale({1, 1, 1});
    _sequence.Kill();
    _sequence = engine::Tweens::CreateSequence();
    InsertSteps(_sequence, button, ButtonSteps);
    if (auto* label = _label.Get()) {
        label->SetLocalScale({1, 1, 1});
        InsertSteps(_sequence, *label, LabelSteps);
    }
    _sequence.SetEase(engine::Ease::InSine).SetLink(*this);
}

} // namespace civic::game
