#include "engine/ui/CanvasGroup.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/UiRenderSystem.hpp"

namespace civic::engine {

void CanvasGroup::SetAlpha(float alpha) { _alpha = Clamp01(alpha); }

void CanvasGroup::NoteChange() const
{
    if (auto* system = App().GetSystem<UiRenderSystem>())
        system->NoteGroupChange();
}

void CanvasGroup::SetInteractable(bool interactable)
{
    if (interactable == _interactable)
        return;
    _interactable = interactable;
    NoteChange();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore)
{
    if (ignore == _ignoreParentGroups)
        return;
    _ignoreParentGroups = ignore;
    NoteChange();
}

// A group on an inactive object covers only inactive selectables, which show their state when
// they are enabled again; so the notices of the active ones are all that matter.
void CanvasGroup::OnEnable() { NoteChange(); }
void CanvasGroup::OnDisable() { NoteChange(); }

CanvasGroupState CanvasGroup::Apply(CanvasGroupState parents) const
{
    if (_ignoreParentGroups)
        return {_alpha, _interactable, _blocksRaycasts};
    return {parents.Alpha * _alpha, parents.Interactable && _interactable, parents.BlocksRaycasts && _blocksRaycasts};
}

CanvasGroupState CanvasGroup::StateAt(const GameObject& object)
{
    CanvasGroupState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& holder = t->GetGameObject();
        if (!holder.HasKinds(Kind))
            continue;
        for (auto& component : holder.Components()) {
            if (!(component->Kinds() & Kind))
                continue;
            auto* group = static_cast<const CanvasGroup*>(component.get());
            if (!group->Enabled())
                continue;
            state.Alpha *= group->_alpha;
            state.Interactable = state.Interactable && group->_interactable;
            state.BlocksRaycasts = state.BlocksRaycasts && group->_blocksRaycasts;
            if (group->_ignoreParentGroups)
                return state;
        }
    }
    return state;
}

} // namespace civic::engine
