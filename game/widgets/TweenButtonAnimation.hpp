#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/PointerHandlers.hpp"

#include <array>

namespace civic::engine {
class Button;
class Transform;
} // namespace civic::engine

namespace civic::game {

/// A code-driven squash and stretch of a button (and, a beat later, its label) when it is pressed,
/// or when a drag leaves it. It sits on the button's object.
class TweenButtonAnimation : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerExitHandler {
public:
    /// One scale step of the squash, at an absolute time of its timeline.
    struct Step {
        float Start;
        float Scale;
        float Duration;
    };
    static constexpr std::array<Step, 4> ButtonSteps{{
        {0.0f, 0.9f, 0.01f},
        {0.01f, 1.05f, 0.14f},
        {0.2f, 0.95f, 0.02f},
        {0.22f, 1.0f, 0.2f},
    }};
    static constexpr std::array<Step, 4> LabelSteps{{
        {0.0f, 0.9f, 0.02f},
        {0.02f, 1.0f, 0.11f},
        {0.24f, 0.95f, 0.02f},
        {0.26f, 1.0f, 0.1f},
    }};

    /// The button on the same object, looked up on first use.
    engine::Button* InteractableButton();
    engine::Transform* Label() const { return _label.Get(); }
    /// Optional scene data.
    void SetLabel(engine::Ref<engine::Transform> label) { _label = std::move(label); }

    /// Restarts the squash from scale 1 (the running one stops where it is).
    void PlaySquash();

    /// On an interactable button.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// While dragging, on an interactable button.
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    bool IsInteractable();

    engine::Ref<engine::Button> _interactableButton;
    bool _buttonLookedUp = false;
    engine::Ref<engine::Transform> _label;
    engine::Sequence _sequence;
};

} // namespace civic::game
