#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace civic::engine {
class Button;
class Collider2D;
class RectTransform;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

class ElementHighlightController;
class NewHo;

/// The HUD's chest that links the hidden-objects event to the crate board: every won event flies a
/// star into it and adds a step of the board's progress (saved at once); at five the button can be
/// pressed and opens the board. The first time it fills, a guided lesson points at it: once no pop-up
/// is open it dims the screen and leaves only this button pressable, and gives every button and
/// station back what it had when the lesson began. It keeps no state of its own.
class NewHOChestButton : public engine::Component {
public:
    static constexpr float StarFlightDuration = 0.5f;
    static constexpr engine::Vec2 TutorialCircleSize{200, 200};

    /// Entry k − 1 for fill step k.
    struct AnimData {
        std::string Reward;
        std::string Loop;
    };

    struct Elements {
        engine::Ref<game::NewHo> NewHo;
        engine::Ref<engine::SkeletonAnimation> AnimationView;
        std::string DefaultAnimation;
        std::vector<AnimData> Datas;
        engine::Ref<engine::RectTransform> Star;
        engine::Ref<engine::Button> Button;
        /// The tutorial's highlight, shared with the first-launch tutorial.
        engine::Ref<ElementHighlightController> HighlightController;
        engine::Ref<engine::RectTransform> TutorialPivot;
        /// Whether no pop-up is open; all closed when unset.
        std::function<bool()> PopUpsClosed;
    };

    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }
    bool IsTutorialRunning() const { return _tutorialRunning; }

    /// Once, after the crate board has loaded: shows the step and listens to the board and the event.
    void Setup();
    /// Pressable exactly when the current crate has its five steps.
    void UpdateButtonState();
    void PlayIdleAnimation();
    /// A won event: a step of progress (none when the chest is full or no crate is left), the star's
    /// flight and the step's animation, and the lesson the first time the chest fills.
    engine::Task<> PlayRewardAnimationAsync();
    engine::Task<> StartTutorial();
    /// Enables `button` among the cached buttons and disables the others.
    void EnableButtonInteraction(engine::Button* button);
    void ResetAllStates();

protected:
    /// Sets up once the scene has started (the board has loaded by then).
    void Start() override { Setup(); }
    /// The press that ends the lesson opens the board, which hides the HUD and this button with it,
    /// stopping the lesson's coroutine: what the lesson locked is given back here.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnCrateDone();
    void OnEventCompleted();
    void OnPressed() { _pressed = true; }

    Elements _elements;
    std::vector<std::pair<engine::Ref<engine::Button>, bool>> _cachedButtons;
    std::vector<std::pair<engine::Ref<engine::Collider2D>, bool>> _zonesCache;
    bool _listening = false;
    bool _tutorialRunning = false;
    bool _pressed = false;
};

} // namespace civic::game
