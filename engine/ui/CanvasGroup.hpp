#pragma once

#include "engine/Component.hpp"

namespace civic::engine {

class GameObject;

/// What the groups above an element allow it.
struct CanvasGroupState {
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

/// Gives a whole subtree one opacity, one interactable switch and one switch for whether its
/// graphics stop pointer hits. Nested groups combine: alphas multiply and the switches are
/// AND-ed, up to and including the first group that ignores its parents. A disabled group
/// component has no effect.
class CanvasGroup : public Component {
public:
    using KindOwner = CanvasGroup;
    static constexpr std::uint32_t Kind = PassKind::CanvasGroup;

    CanvasGroup() : Component(Kind) {}

    float Alpha() const { return _alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    /// The state below this group, given the state its parents allow.
    CanvasGroupState Apply(CanvasGroupState parents) const;
    /// The combined state of every enabled group on `object` and above it.
    static CanvasGroupState StateAt(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// What the selectables below may show depends on the switches: tell the UI system.
    void NoteChange() const;

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace civic::engine
