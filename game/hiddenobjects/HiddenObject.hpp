#pragma once

#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "game/hiddenobjects/HiddenObjectName.hpp"

#include <vector>

namespace civic::engine {
class GameObject;
class WorldRenderer;
} // namespace civic::engine

namespace civic::game {

/// One placeable hidden object of either hidden-objects mode: a world object of one kind with a 2D
/// collider on its own object, drawn by its renderers, and a hint marker over it that stays off
/// unless a hint shows it. Whoever places the object listens to `Clicked`.
///
/// A tap counts when a press that began on the object's collider is released on it, the object is
/// interactable and the pointer is not over the UI (CanvasRaycaster); the tap hides the hint first.
class HiddenObject : public engine::Component, public engine::IPointerClickHandler {
public:
    // Scene data.
    HiddenObjectName ObjectName() const { return _objectName; }
    void SetObjectName(HiddenObjectName name) { _objectName = name; }
    const std::vector<engine::Ref<engine::WorldRenderer>>& SpriteRenderers() const { return _spriteRenderers; }
    void SetSpriteRenderers(std::vector<engine::Ref<engine::WorldRenderer>> renderers)
    {
        _spriteRenderers = std::move(renderers);
    }
    engine::GameObject* Hint() const { return _hint.Get(); }
    void SetHint(engine::Ref<engine::GameObject> hint) { _hint = std::move(hint); }

    /// True from construction; a false object ignores taps (tutorials use it).
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Raised with this object on a tap that counts.
    engine::MulticastDelegate<void(HiddenObject&)>& Clicked() { return _clicked; }

    void ShowHint();
    void HideHint();
    bool IsHintShown() const;
    /// Puts every renderer of the object on sorting layer `layer` at order `order`.
    void UpdateSortingLayer(int layer, int order);

    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    HiddenObjectName _objectName = HiddenObjectName::None;
    std::vector<engine::Ref<engine::WorldRenderer>> _spriteRenderers;
    engine::Ref<engine::GameObject> _hint;
    bool _interactable = true;
    engine::MulticastDelegate<void(HiddenObject&)> _clicked;
};

} // namespace civic::game
