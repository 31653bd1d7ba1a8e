#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/tutorial/CoordinationSpace.hpp"

#include <memory>
#include <vector>

namespace civic::engine {
class Button;
class Collider2D;
} // namespace civic::engine

namespace civic::game {

class ElementHighlightController;
class GameplayUI;
class HiddenObject;

/// The guided first hidden-objects event (three copies of one kind). It locks the rest of the screen
/// (every button but the one it asks for, every station's touch area), asks for the start button,
/// frames the first copy and then the second, teaches the hint button, marks the hidden-objects
/// tutorial passed (which reveals the cash-for-trash and crate-board buttons) and gives the screen
/// back. The third copy then carries the hint's marker and is found with the clock running.
///
/// The event's clock stands still from the first step until the first copy is tapped, and while the
/// second copy and the hint button are asked for; it runs during the two pauses between. Only one
/// lesson runs at a time. When the event leaves the map while the lesson runs (stopped or replaced),
/// the lesson gives back every button and touch area, takes its highlight away and ends unpassed;
/// a later event starts it again. With no hint left, the hint lesson is skipped rather than asking
/// for a button that shows its video variant instead.
class HiddenObjectsTutorial : public engine::Component {
public:
    static constexpr float CameraMoveDuration = 0.3f;
    static constexpr engine::Vec2 CopyCircleSize{100, 100};
    static constexpr engine::Vec2 HintCircleSize{200, 200};
    static constexpr double AfterFirstCopySeconds = 2;
    static constexpr double AfterSecondCopySeconds = 1;

    /// The scene objects; any may be absent.
    struct Elements {
        /// Pressed to begin the lesson; shown only while it waits for that.
        engine::Ref<engine::Button> StartTutorial;
        engine::Ref<engine::Button> HintButton;
        /// The tutorial's highlight, shared with the first-launch tutorial.
        engine::Ref<ElementHighlightController> HighlightController;
        /// Its pop-ups close as the lesson begins.
        engine::Ref<game::GameplayUI> GameplayUI;
    };

    // Scene data, set before the component wakes.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }

    bool IsRunning() const { return _running; }
    /// Starts the lesson over the running event (not awaited by the event); nothing while one runs
    /// or without an event.
    void StartTutorial();
    /// Only `hiddenObject` among the copies still to find takes taps (none when given nothing).
    void EnableInteractionForItem(HiddenObject* hiddenObject);
    /// Only `button` among the buttons the lesson found is enabled (none when given nothing).
    void EnableButtonInteraction(engine::Button* button);
    /// Every copy still to find takes taps again; every button and touch area is back as found.
    void ResetAllStates();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct CachedButton {
        engine::Ref<engine::Button> Button;
        bool Enabled = false;
    };
    struct CachedCollider {
        engine::Ref<engine::Collider2D> Collider;
        bool Enabled = false;
    };

    engine::Task<> StartTutorialAsync();
    /// Frames `copy`, lets only it be tapped, holds the clock and waits for the tap; false when the
    /// event left the map meanwhile.
    engine::Task<bool> AskForCopyAsync(engine::Ref<HiddenObject> copy);
    bool EventGone() const;
    void CacheScene();
    void Finish(bool passed);
    void OnStartPressed();
    void OnHintPressed();

    Elements _elements;
    std::vector<CachedButton> _cachedButtons;
    std::vector<CachedCollider> _zonesCache;
    /// The event the lesson runs over.
    std::weak_ptr<const HiddenObjectsEvent::RuntimeData> _event;
    bool _running = false;
    bool _startPressed = false;
    bool _hintPressed = false;
    bool _listens = false;
};

} // namespace civic::game
