/*
 * Walks the player through one hidden-objects event: press start, tap two copies, then press the
 * hint button if there is a hint to spend. The coroutine StartTutorialAsync locks the buttons, the
 * station colliders and the tracked copies, then frees one target at a time and waits for it. The
 * button handlers only set flags; the waits poll these together with EventGone, so a run also ends
 * when its event leaves the map. Finish precedes each exit from that coroutine and puts back the
 * states CacheScene recorded.
 */
#include "game/hiddenobjects/HiddenObjectsTutorial.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/world/Collider2D.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/city/City.hpp"
#include "game/city/Zone.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hud/GameplayUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tutorial/ElementHighlightController.hpp"

namespace civic::game {
namespace {

// Looked up again at each use and null without an instance, so no pointer has to be kept across a
// co_await.
HiddenObjectsEvent* Event() { return HiddenObjectsEvent::HasInstance() ? HiddenObjectsEvent::Instance() : nullptr; }

WorldMapCameraPinchZoom* Gestures()
{
    return WorldMapCameraPinchZoom::HasInstance() ? WorldMapCameraPinchZoom::Instance() : nullptr;
}

} // namespace

void HiddenObjectsTutorial::Awake()
{
    if (auto* start = _elements.StartTutorial.Get()) {
        start->OnClick().Add({this, &HiddenObjectsTutorial::OnStartPressed});
        start->GetGameObject().SetActive(false);
    }
    if (auto* hint = _elements.HintButton.Get())
        hint->OnClick().Add({this, &HiddenObjectsTutorial::OnHintPressed});
    // Lets OnDestroy detach the handlers only if they were attached here.
    _listens = true;
}

void HiddenObjectsTutorial::OnDestroy()
{
    if (!_listens)
        return;
    _listens = false;
    if (auto* start = _elements.StartTutorial.Get())
        start->OnClick().Remove({this, &HiddenObjectsTutorial::OnStartPressed});
    if (auto* hint = _elements.HintButton.Get())
        hint->OnClick().Remove({this, &HiddenObjectsTutorial::OnHintPressed});
}

void HiddenObjectsTutorial::OnStartPressed()
{
    if (!_running)
        return;
    // Releases the first wait in StartTutorialAsync; a press outside a run never gets this far.
    _startPressed = true;
    if (auto* start = _elements.StartTutorial.Get())
        start->GetGameObject().SetActive(false);
}

void HiddenObjectsTutorial::OnHintPressed()
{
    if (_running)
        _hintPressed = true;
}

void HiddenObjectsTutorial::StartTutorial()
{
    HiddenObjectsEvent* event = Event();
    if (_running || !event || !event->OutDataHandle())
        return;
    _running = true;
    // Cleared before the coroutine starts, so that presses from an earlier run cannot satisfy its
    // waits.
    _startPressed = false;
    _hintPressed = false;
    _event = event->OutDataHandle();
    StartCoroutine(StartTutorialAsync());
}

// Compares handles rather than testing for null, so an event that was replaced by a new one counts
// as gone too. An event that has only timed out is still held by HiddenObjectsEvent and is not
// gone.
bool HiddenObjectsTutorial::EventGone() const
{
    const HiddenObjectsEvent* event = Event();
    const auto current = _event.lock();
    return !event || !current || event->OutDataHandle() != current;
}

// Must run before EnableButtonInteraction, which works on the cached list and overwrites the
// states saved here. Buttons are only recorded at this point, while station colliders are also
// switched off. A collider that was already off is saved as off and stays off after the tutorial.
void HiddenObjectsTutorial::CacheScene()
{
    _cachedButtons.clear();
    for (engine::Button* button : App().FindObjectsOfType<engine::Button>(true))
        _cachedButtons.push_back({button, button->Enabled()});
    _zonesCache.clear();
    if (City::HasInstance())
        for (StationPlace* station : City::Instance()->StationPlaces())
            if (engine::Collider2D* collider = station->TouchCollider()) {
                _zonesCache.push_back({collider, collider->Enabled()});
                collider->SetEnabled(false);
            }
}

// Leaves one tracked copy tappable; null matches none and locks them all. Placed objects of other
// kinds are not in HiddenObjects and are not touched.
void HiddenObjectsTutorial::EnableInteractionForItem(HiddenObject* hiddenObject)
{
    const HiddenObjectsEvent* event = Event();
    const auto* data = event ? event->OutData() : nullptr;
    if (!data)
        return;
    for (const auto& copy : data->HiddenObjects)
        if (auto* object = copy.Get())
            object->SetInteractable(object == hiddenObject);
}

// Null disables every cached button. Buttons created after CacheScene are not in the list and keep
// their state.
void HiddenObjectsTutorial::EnableButtonInteraction(engine::Button* button)
{
    for (const auto& cached : _cachedButtons)
        if (auto* b = cached.Button.Get())
            b->SetEnabled(b == button);
}

// Copies all become interactable, whereas buttons and colliders return to their saved states.
// Emptying the caches makes a repeated call harmless to buttons and colliders changed since.
void HiddenObjectsTutorial::ResetAllStates()
{
    if (const HiddenObjectsEvent* event = Event())
        if (const auto* data = event->OutData())
            for (const auto& copy : data->HiddenObjects)
                if (auto* object = copy.Get())
                    object->SetInteractable(true);
    for (const auto& cached : _cachedButtons)
        if (auto* b = cached.Button.Get())
            b->SetEnabled(cached.Enabled);
    for (const auto& cached : _zonesCache)
        if (auto* collider = cached.Collider.Get())
            collider->SetEnabled(cached.Enabled);
    _cachedButtons.clear();
    _zonesCache.clear();
}

// Any new early exit from StartTutorialAsync has to call this first: otherwise buttons and
// colliders stay disabled, and _running stays true, which makes StartTutorial refuse later runs.
void HiddenObjectsTutorial::Finish(bool passed)
{
    if (auto* start = _elements.StartTutorial.Get())
        start->GetGameObject().SetActive(false);
    if (auto* highlight = _elements.HighlightController.Get()) {
        highlight->HideElements();
        // The fade starts at the call and runs on its own; nothing waits for it.
        static_cast<void>(highlight->HideOverlayAsync());
    }
    if (auto* gestures = Gestures()) {
        gestures->Activate();
        if (passed)
            gestures->ResetAlll();
    }
    if (passed)
        if (HiddenObjectsEvent* event = Event()) {
            event->SetTutorialPassed();
            event->UnPauseTimer();
        }
    ResetAllStates();
    _running = false;
}

engine::Task<> HiddenObjectsTutorial::StartTutorialAsync()
{
    // Steps 1–3: the screen locked, the clock held, the start button asked for.
    if (HiddenObjectsEvent* event = Event())
        event->PauseTimer();
    CacheScene();
    EnableButtonInteraction(_elements.StartTutorial.Get());
    EnableInteractionForItem(nullptr);
    if (auto* ui = _elements.GameplayUI.Get())
        ui->CloseAllPopUp();
    if (auto* highlight = _elements.HighlightController.Get()) {
        engine::Task<> overlay = highlight->ShowOverlayAsync();
        co_await overlay;
    }
    if (auto* gestures = Gestures())
        gestures->Deactivate();
    if (auto* start = _elements.StartTutorial.Get())
        start->GetGameObject().SetActive(true);
    // Wakes for either reason, so the check after it has to tell a press from a lost event.
    engine::WaitAwaiter started = engine::Until([this] { return _startPressed || EventGone(); });
    co_await started;
    if (EventGone()) {
        Finish(false);
        co_return;
    }

    // Steps 4–6: the first copy.
    EnableButtonInteraction(nullptr);
    {
        // Event() and its data need no null check here: EventGone was false just above and nothing
        // has suspended since.
        const auto* data = Event()->OutData();
        engine::Ref<HiddenObject> first = data->HiddenObjects.empty() ? nullptr : data->HiddenObjects.front();
        engine::Task<bool> asked = AskForCopyAsync(first);
        if (!co_await asked) {
            Finish(false);
            co_return;
        }
    }
    co_await engine::Seconds(AfterFirstCopySeconds);
    if (EventGone()) {
        Finish(false);
        co_return;
    }

    // Steps 7–8: the second copy, the first entry now that the first one has landed.
    {
        const auto* data = Event()->OutData();
        engine::Ref<HiddenObject> second;
        // Takes the first copy not in flight. With A, B and C tracked and A still flying, the free
        // copies are B and C, so B is asked for; once A has landed, B is simply first in the list.
        for (HiddenObject* copy : data->FreeCopies()) {
            second = copy;
            break;
        }
        // When every remaining copy is in flight, falls back to the front one.
        if (!second && data->FreeCopies().empty() && !data->HiddenObjects.empty())
            second = data->HiddenObjects.front();
        engine::Task<bool> asked = AskForCopyAsync(second);
        if (!co_await asked) {
            Finish(false);
            co_return;
        }
    }
    co_await engine::Seconds(AfterSecondCopySeconds);
    if (EventGone()) {
        Finish(false);
        co_return;
    }

    // Steps 9–10: the hint button, when there is a hint to spend.
    HiddenObjectsEvent* event = Event();
    // Without a hint or a button this step is skipped and the tutorial still counts as passed.
    if (event->HintCount() > 0 && _elements.HintButton) {
        event->PauseTimer();
        if (auto* highlight = _elements.HighlightController.Get()) {
            engine::Task<> overlay = highlight->ShowOverlayAsync();
            co_await overlay;
            if (auto* hint = _elements.HintButton.Get()) {
                engine::Task<> circle = highlight->ShowCircleAsync(hint->GetTransform().Position(), HintCircleSize,
                                                                   CoordinationSpace::Position);
                co_await circle;
            }
        }
        // Only a press made after the button is highlighted may end the wait.
        _hintPressed = false;
        EnableButtonInteraction(_elements.HintButton.Get());
        engine::WaitAwaiter pressed = engine::Until([this] { return _hintPressed || EventGone(); });
        co_await pressed;
        if (EventGone()) {
            Finish(false);
            co_return;
        }
        if (auto* highlight = _elements.HighlightController.Get()) {
            engine::Task<> hidden = highlight->HideOverlayAsync();
            co_await hidden;
        }
    }
    Finish(true);
}

// Returns false only when the event is gone, and the caller must then finish. A null copy skips
// the step and still returns true while the event lives.
engine::Task<bool> HiddenObjectsTutorial::AskForCopyAsync(engine::Ref<HiddenObject> copy)
{
    if (!copy)
        co_return !EventGone();
    if (auto* gestures = Gestures()) {
        engine::Task<> moved = gestures->LookAtPositionSmoothAsync(copy->GetTransform().Position(), CameraMoveDuration,
                                                                   engine::Ease::OutFlash);
        co_await moved;
    }
    if (EventGone())
        co_return false;
    if (auto* highlight = _elements.HighlightController.Get()) {
        engine::Task<> overlay = highlight->ShowOverlayAsync();
        co_await overlay;
        // Fetched again because the copy may have been destroyed during the camera move or the
        // fade.
        if (auto* alive = copy.Get()) {
            engine::Task<> circle =
                highlight->ShowCircleAsync(alive->GetTransform().Position(), CopyCircleSize, CoordinationSpace::World);
            co_await circle;
        }
    }
    if (EventGone())
        co_return false;
    EnableInteractionForItem(copy.Get());
    if (HiddenObjectsEvent* event = Event())
        event->PauseTimer();
    // The tap itself is not observed: a copy that is inactive or destroyed counts as taken. A copy
    // already gone therefore ends the wait instead of blocking it.
    engine::WaitAwaiter tapped = engine::Until([this, copy] {
        const HiddenObject* object = copy.Get();
        return EventGone() || !object || !object->GetGameObject().ActiveSelf();
    });
    co_await tapped;
    if (EventGone())
        co_return false;
    // Pairs with the pause above, so the tutorial holds the clock only until the copy is taken.
    if (HiddenObjectsEvent* event = Event())
        event->UnPauseTimer();
    if (auto* highlight = _elements.HighlightController.Get()) {
        engine::Task<> hidden = highlight->HideOverlayAsync();
        co_await hidden;
        highlight->HideElements();
    }
    co_return !EventGone();
}

} // namespace civic::game
