#include "engine/ui/Selectable.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiRenderSystem.hpp"

namespace civic::engine {

void Selectable::SetInteractable(bool interactable)
{
    _interactable = interactable;
    ApplyTransition();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::StateAt(GetGameObject()).Interactable; }

Graphic* Selectable::TargetGraphic() const
{
    if (!_targetGraphicAssigned && !_targetGraphic)
        _targetGraphic = GetComponent<Graphic>();
    return _targetGraphic.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    if (auto* previous = TargetGraphic(); previous && previous != graphic)
        previous->SetTransitionTint(Color::White());
    _targetGraphicAssigned = true;
    _targetGraphic = graphic;
    ApplyTransition();
}

void Selectable::SetColors(const ColorBlock& colors)
{
    _colors = colors;
    ApplyTransition();
}

SelectionState Selectable::CurrentSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    return IsPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::ApplyTransition() const
{
    auto* graphic = TargetGraphic();
    if (!graphic)
        return;
    switch (CurrentSelectionState()) {
    case SelectionState::Normal: graphic->SetTransitionTint(_colors.NormalColor); break;
    case SelectionState::Pressed: graphic->SetTransitionTint(_colors.PressedColor); break;
    case SelectionState::Disabled: graphic->SetTransitionTint(_colors.DisabledColor); break;
    }
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/)
{
    _pointerDown = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/)
{
    _pointerDown = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/)
{
    _pointerInside = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/)
{
    _pointerInside = false;
    ApplyTransition();
}

void Selectable::OnEnable()
{
    if (auto* system = App().GetSystem<UiRenderSystem>())
        system->Register(*this);
    ApplyTransition();
}

void Selectable::OnDisable()
{
    if (auto* system = App().GetSystem<UiRenderSystem>())
        system->Unregister(*this);
    _pointerDown = false;
    _pointerInside = false;
    if (auto* graphic = TargetGraphic())
        graphic->SetTransitionTint(_colors.NormalColor);
}

} // namespace civic::engine
