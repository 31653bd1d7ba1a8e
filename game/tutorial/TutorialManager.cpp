/*
 * Leads the player through five steps, advanced by touches, car deliveries, purchases and the
 * closing of the task panel. The state moves only forward until a reset, and each step refuses to
 * start once the state is past it. A trigger that comes too early leaves a request flag, which the
 * handler that clears the way reads later. Steps 3 to 5 advance the state first and then go
 * through WhenPopUpsClosed, so their presentation starts with no pop-up open. Fleet, station and
 * shop events are heard while the manager is enabled; touch, click and close handlers are added by
 * the step that needs them.
 */
#include "game/tutorial/TutorialManager.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/city/City.hpp"
#include "game/input/TouchableObject.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/save/SaveManager.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "game/traffic/Fleet.hpp"
#include "game/tutorial/TaskHandPointerUI.hpp"
#include "game/tutorial/TutorialMayorPanelUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"

namespace civic::game {
namespace {

using State = TutorialManager::TutorialState;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown)
{
    for (const auto& object : objects)
        SetShown(object, shown);
}

// An empty reference counts as not shown, so a missing upgrade panel does not hold back step 4.
bool IsShown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

// Asks for the instance at each use, so callers test the result for null every time.
WorldMapCameraPinchZoom* Gestures()
{
    return WorldMapCameraPinchZoom::HasInstance() ? WorldMapCameraPinchZoom::Instance() : nullptr;
}

/// Puts `handler` on `action` once (however often a step subscribes it), or takes it off.
template <class... Args>
void SetListening(engine::MulticastDelegate<void(Args...)>& action, const engine::Delegate<void(Args...)>& handler,
                  bool listen = true)
{
    action.Remove(handler);
    if (listen)
        action.Add(handler);
}

} // namespace

// --- lifecycle ----------------------------------------------------------------------------------

void TutorialManager::OnEnable() { Listen(true); }

void TutorialManager::OnDisable() { Listen(false); }

void TutorialManager::OnDestroy()
{
    // The step handlers are bound to this object and must go before it does. Disabling leaves them
    // in place, so a step under way can still be answered afterwards.
    StopStepHandlers();
    kit::Singleton<TutorialManager>::OnDestroy();
}

void TutorialManager::Listen(bool listen)
{
    // Enabling and disabling must pair up; a repeated call with the same value changes nothing.
    if (_listening == listen)
        return;
    _listening = listen;
    // Built the same way for both directions, so the removal names the very handlers that were
    // added.
    const engine::Delegate<void(int)> unloaded(this, &TutorialManager::OnCarUnloaded);
    const engine::Delegate<void()> affordable(this, &TutorialManager::ShowFourthTutorial);
    const engine::Delegate<void()> upgradeBought(this, &TutorialManager::OnTutorialUpgradeItemBuy);
    if (auto* fleet = _elements.Fleet.Get())
        SetListening(fleet->WhenTutorialUnload(), unloaded, listen);
    for (const auto& station : _elements.Stations)
        if (station)
            SetListening(station->WhenTutorialStationAffordable(), affordable, listen);
    if (auto* menu = _elements.UpgradesMenu.Get())
        SetListening(menu->OnTutorialUpgradeItemBuy(), upgradeBought, listen);
}

void TutorialManager::StopStepHandlers()
{
    if (auto* touch = _elements.RecycleLocationTouchPanel.Get())
        touch->OnTouch().Remove({this, &TutorialManager::OnRecycleLocationTouch});
    if (auto* touch = _elements.PoliceLocationTouchableObject.Get())
        touch->OnTouch().Remove({this, &TutorialManager::OnPoliceLocationTouch});
    if (auto* button = _elements.UpgradeButton.Get())
        button->OnClick().Remove({this, &TutorialManager::OnUpgradeButtonClicked});
    if (auto* tasks = _elements.TasksPanel.Get())
        tasks->OnTaskPanelClosedEvent().Remove({this, &TutorialManager::OnTaskTutorialClosed});
}

const TutorialMayorPicture& TutorialManager::MayorPicture(int step) const
{
    // Static because the function returns a reference, which must outlive the call. Steps count
    // from 1: step 1 reads entry 0, and 0 or anything above Steps gets this empty picture.
    static const TutorialMayorPicture none;
    if (step < 1 || step > Steps)
        return none;
    return _elements.Mayor[static_cast<std::size_t>(step - 1)];
}

engine::Camera* TutorialManager::MainCamera()
{
    // The camera set in the scene data goes first; the application's main camera is the fallback.
    if (auto* camera = _elements.MainCamera.Get())
        return camera;
    return engine::Camera::MainOf(App());
}

// Missing panels count as closed. The waiting coroutine uses this as its predicate, so it may run
// many times and must change nothing.
bool TutorialManager::IsAnyPopUpOpen() const
{
    if (const auto* panel = _elements.StationPanel.Get(); panel && panel->IsOpen())
        return true;
    if (const auto* menu = _elements.UpgradesMenu.Get(); menu && menu->IsOpen())
        return true;
    if (const auto* tasks = _elements.TasksPanel.Get(); tasks && tasks->IsVisible())
        return true;
    if (const auto* videos = _elements.Videos.Get(); videos && videos->IsPlaying())
        return true;
    for (const auto& popUp : _elements.OtherPopUps)
        if (auto* group = popUp.Get(); group && group->IsVisible())
            return true;
    return false;
}

// --- the HUD ------------------------------------------------------------------------------------

void TutorialManager::TurnOff()
{
    // Hides what the steps put up, leaving the HUD panels to TurnOffUI and the state to
    // ResetTutorialState.
    if (auto* mayor = _elements.MayorPanel.Get())
        mayor->HideImmediate();
    if (auto* pointer = _elements.RecycleLocationBuyPanel.Get())
        pointer->GetGameObject().SetActive(false);
    SetShown(_elements.UpgradeButtonPanel, false);
    SetShown(_elements.PoliceArrow, false);
    SetShown(_elements.TaskPanel, false);
}

void TutorialManager::TurnOffUI()
{
    // Marks the tutorial as running as well. TurnOnUI does not clear this; closing the task panel
    // in step 5 or a reset does.
    _isRunning = true;
    SetShown(_elements.TopPanel, false);
    SetShown(_elements.BottomPanel, false);
    SetShown(_elements.TaskObject, false);
    SetShown(_elements.PolicyButton, false);
    SetShown(_elements.TopPanelChildren, false);
    SetShown(_elements.TopPanelFirstTutorialChildren, false);
    SetShown(_elements.BottomPanelTutorialChildren, false);
}

void TutorialManager::TurnOnUI()
{
    // Leaves out two things that TurnOffUI hides: the task object, which step 5 brings in, and the
    // tutorial children of the bottom panel, which step 3 shows.
    SetShown(_elements.TopPanel, true);
    SetShown(_elements.BottomPanel, true);
    SetShown(_elements.PolicyButton, true);
    SetShown(_elements.TopPanelChildren, true);
    SetShown(_elements.TopPanelFirstTutorialChildren, true);
}

void TutorialManager::ShowMayor(int step)
{
    if (auto* mayor = _elements.MayorPanel.Get())
        mayor->Show(MayorPicture(step));
}

// --- step 1: the recycling station ----------------------------------------------------------

void TutorialManager::ShowFirstTutorial()
{
    // Starts from the initial state alone, so a repeated call cannot throw a running tutorial back
    // to step 1.
    if (_currentState != State::None)
        return;
    _currentState = State::First;
    _isRunning = true;
    SetShown(_elements.TopPanel, true);
    SetShown(_elements.TopPanelFirstTutorialChildren, true);
    ShowMayor(1);
    SetupStationPointer();
}

void TutorialManager::SetupStationPointer()
{
    engine::RectTransform* pointer = _elements.RecycleLocationBuyPanel.Get();
    TouchableObject* touch = _elements.RecycleLocationTouchPanel.Get();
    if (pointer && touch) {
        engine::Camera* camera = MainCamera();
        // Without a camera the pointer keeps its old place, but it is still shown and the touch
        // still listened for, so the step can be finished.
        if (!camera) {
            engine::Log::Error("Main camera is not found", this);
        } else if (auto* canvas = _elements.Canvas.Get()) {
            const engine::Vec2 screen = camera->WorldToScreenPoint(touch->GetTransform().Position()).XY();
            const engine::Vec2 size = canvas->Rect().Size();
            const auto width = static_cast<float>(camera->PixelWidth());
            const auto height = static_cast<float>(camera->PixelHeight());
            // Scales pixels to canvas units and measures from the canvas centre. On a canvas 1000
            // wide and a camera 1920 pixels wide, x = 1440 gives 750 - 500 = 250. The test keeps a
            // camera without size from dividing by zero.
            if (width > 0 && height > 0)
                pointer->SetAnchoredPosition(
                    {size.x * (screen.x / width) - size.x * 0.5f, size.y * (screen.y / height) - size.y * 0.5f});
        }
    }
    if (pointer)
        pointer->GetGameObject().SetActive(true);
    // Steps 1 and 2 both come here, and both touches arrive at the same handler, which tells them
    // apart by the flags.
    if (touch)
        SetListening(touch->OnTouch(), engine::Delegate<void()>(this, &TutorialManager::OnRecycleLocationTouch));
}

void TutorialManager::OnRecycleLocationTouch()
{
    // Remembered for ShowSecondTutorial: when the first delivery comes after this touch, step 2
    // can start at once.
    _recycleLocationTouched = true;
    if (auto* touch = _elements.RecycleLocationTouchPanel.Get())
        touch->OnTouch().Remove({this, &TutorialManager::OnRecycleLocationTouch});
    if (auto* pointer = _elements.RecycleLocationBuyPanel.Get())
        pointer->GetGameObject().SetActive(false);

    // The delivery came first and was waiting for this touch. The shown flag keeps a later touch
    // from starting step 2 again.
    if (!_isSecondTutorialShowed && _secondTutorialRequested && _currentState <= State::First) {
        _isSecondTutorialShowed = true;
        _secondTutorialRequested = false;
        StartSecondTutorialSequence();
    }
    // A second delivery is already waiting. ShowThirdTutorial goes ahead only from Second, so the
    // state is moved there before the call.
    if (_thirdTutorialRequested && _currentState < State::Third) {
        _thirdTutorialRequested = false;
        _currentState = State::Second;
        ShowThirdTutorial();
        return;
    }
    // With step 2 shown and no delivery waiting, this touch completes the step; the next call of
    // ShowThirdTutorial then goes straight through.
    if (_isSecondTutorialShowed && _currentState <= State::First)
        _currentState = State::Second;
}

// --- step 2: the station again, after the first delivery ------------------------------------

void TutorialManager::OnCarUnloaded(int loopsBefore)
{
    // The count is the one before this delivery: 0 for the first, 1 for the second. Later
    // deliveries start nothing.
    if (loopsBefore == 0)
        ShowSecondTutorial();
    else if (loopsBefore == 1)
        ShowThirdTutorial();
}

void TutorialManager::ShowSecondTutorial()
{
    if (_currentState > State::First)
        return;
    // Noted before the touch is tested, so that a delivery ahead of the touch is not lost.
    _secondTutorialRequested = true;
    if (_recycleLocationTouched)
        StartSecondTutorialSequence();
}

void TutorialManager::StartSecondTutorialSequence() { StartCoroutine(SecondTutorialSequence()); }

engine::Task<> TutorialManager::SecondTutorialSequence()
{
    // Checked again because this routine is also started from the touch handler, which does not
    // pass through ShowSecondTutorial.
    if (_currentState > State::First)
        co_return;
    // The state stays as it is here; this flag is what lets the next touch on the station move it
    // to Second.
    _isSecondTutorialShowed = true;
    if (auto* touch = _elements.RecycleLocationTouchPanel.Get(); touch && Gestures())
        Gestures()->LookAtPositionSmooth(touch->GetTransform().Position(), CameraPanDuration, engine::Ease::Linear);
    // The gesture controller may be gone after the wait, so it is looked up again instead of being
    // kept in a local.
    co_await engine::Seconds(CameraPanWait);
    // From here on the step goes to its end even when the state has moved on meanwhile.
    if (auto* gestures = Gestures())
        gestures->Deactivate();
    ShowMayor(2);
    if (auto* gestures = Gestures())
        gestures->ResetAlll();
    SetupStationPointer();
}

// --- step 3: the shop -----------------------------------------------------------------------

void TutorialManager::ShowThirdTutorial()
{
    if (_currentState > State::Second)
        return;
    // Noted even when step 2 is still open; OnRecycleLocationTouch picks the request up.
    _thirdTutorialRequested = true;
    if (_currentState != State::Second)
        return;
    // Advanced before the wait for pop-ups, so that a second call in the meantime returns at the
    // first test and queues nothing.
    _currentState = State::Third;
    if (auto* button = _elements.UpgradeButton.Get())
        SetListening(button->OnClick(), engine::Delegate<void()>(this, &TutorialManager::OnUpgradeButtonClicked));
    WhenPopUpsClosed(&TutorialManager::PresentThirdTutorial);
}

void TutorialManager::PresentThirdTutorial()
{
    // The whole bottom panel comes on before its parts, as TurnOffUI may have hidden both.
    SetShown(_elements.BottomPanel, true);
    SetShown(_elements.BottomPanelTutorialChildren, true);
    ShowMayor(3);
    SetShown(_elements.UpgradeButtonPanel, true);
}

void TutorialManager::OnUpgradeButtonClicked()
{
    if (City::HasInstance())
        City::Instance()->AdjustUpgradePrice();
    if (auto* button = _elements.UpgradeButton.Get())
        button->OnClick().Remove({this, &TutorialManager::OnUpgradeButtonClicked});
    // This panel's visibility is also a condition of step 4, so it must be hidden before
    // ShowFourthTutorial is called, or that call would only note the request again.
    SetShown(_elements.UpgradeButtonPanel, false);
    if (_fourthTutorialRequested)
        ShowFourthTutorial();
}

void TutorialManager::OnTutorialUpgradeItemBuy()
{
    // Set first because ShowFourthTutorial tests it. Without an earlier request the purchase is
    // just remembered, and the station's affordable event starts the step later.
    _isTutorialUpgradeItemBought = true;
    if (_currentState > State::Second && !IsShown(_elements.UpgradeButtonPanel) && _fourthTutorialRequested)
        ShowFourthTutorial();
}

// --- step 4: the police station -------------------------------------------------------------

void TutorialManager::ShowFourthTutorial()
{
    if (_currentState > State::Third)
        return;
    // Step 4 needs three things that can come in any order: state Third, the upgrade panel closed
    // and the item bought. If the station becomes affordable during step 2, only the request is
    // kept, and the click or the purchase tries again.
    _fourthTutorialRequested = true;
    if (_currentState != State::Third || IsShown(_elements.UpgradeButtonPanel) || !_isTutorialUpgradeItemBought)
        return;
    // Taken before the wait, so further affordable events are turned away.
    _currentState = State::Fourth;
    WhenPopUpsClosed(&TutorialManager::StartFourthTutorialSequence);
}

void TutorialManager::StartFourthTutorialSequence() { StartCoroutine(FourthTutorialSequence()); }

engine::Task<> TutorialManager::FourthTutorialSequence()
{
    if (auto* police = _elements.PoliceStation.Get(); police && Gestures())
        Gestures()->LookAtPositionSmooth(police->Position(), CameraPanDuration, engine::Ease::Linear);
    co_await engine::Seconds(CameraPanWait);
    ShowMayor(4);
    SetShown(_elements.PoliceArrow, true);
    if (auto* touch = _elements.PoliceLocationTouchableObject.Get())
        SetListening(touch->OnTouch(), engine::Delegate<void()>(this, &TutorialManager::OnPoliceLocationTouch));
    // Gestures and the upgrade button stay off until the police station is touched;
    // OnPoliceLocationTouch must undo both, or the player would be left without them.
    if (auto* gestures = Gestures())
        gestures->Deactivate();
    if (auto* button = _elements.UpgradeButton.Get())
        button->SetEnabled(false);
    if (City::HasInstance())
        City::Instance()->AdjustPoliceStationPrice();
}

void TutorialManager::OnPoliceLocationTouch()
{
    TurnOnUI();
    if (auto* button = _elements.UpgradeButton.Get())
        button->SetEnabled(true);
    if (auto* gestures = Gestures())
        gestures->ResetAlll();
    if (auto* touch = _elements.PoliceLocationTouchableObject.Get())
        touch->OnTouch().Remove({this, &TutorialManager::OnPoliceLocationTouch});
    SetShown(_elements.PoliceArrow, false);
    // Saved here and not at the end of step 5, so the mark does not depend on the task panel ever
    // being closed. The passed event still waits for that.
    SaveManager::SetTutorialPassed();
    ShowFifthTutorial();
}

// --- step 5: the task panel -----------------------------------------------------------------

void TutorialManager::ShowFifthTutorial()
{
    if (_currentState > State::Fourth)
        return;
    // Advanced before the delay, so a second call during it starts no second routine.
    _currentState = State::Fifth;
    StartCoroutine(FifthTutorialAfterDelay());
}

engine::Task<> TutorialManager::FifthTutorialAfterDelay()
{
    co_await engine::Seconds(FifthTutorialDelay);
    // Pop-ups are checked after the delay, so one opened during it is waited for too.
    WhenPopUpsClosed(&TutorialManager::OpenFifthTutorial);
}

void TutorialManager::OpenFifthTutorial()
{
    SetShown(_elements.TaskObject, true);
    SetShown(_elements.TaskPanel, true);
    // The hand is looked for under the panel and shown after it, since a child of an inactive
    // panel would not be seen.
    if (auto* panel = _elements.TaskPanel.Get())
        if (auto* hand = panel->GetComponentInChildren<TaskHandPointerUI>(true))
            hand->Show();
    ShowMayor(5);
    // Subscribed only now, so that closing the task panel in an earlier step does not end the
    // tutorial.
    if (auto* tasks = _elements.TasksPanel.Get())
        SetListening(tasks->OnTaskPanelClosedEvent(), engine::Delegate<void()>(this, &TutorialManager::OnTaskTutorialClosed));
}

void TutorialManager::OnTaskTutorialClosed()
{
    if (auto* tasks = _elements.TasksPanel.Get())
        tasks->OnTaskPanelClosedEvent().Remove({this, &TutorialManager::OnTaskTutorialClosed});
    SetShown(_elements.TaskPanel, false);
    // Both flags are settled before the event, so its listeners already find the tutorial ended.
    _isRunning = false;
    _hasEnded = true;
    _passed.Invoke();
}

void TutorialManager::ResetTutorialState()
{
    _currentState = State::None;
    _recycleLocationTouched = false;
    // Requests go together with the state: one left over would start its step as soon as the new
    // run allowed it.
    _secondTutorialRequested = false;
    _thirdTutorialRequested = false;
    _fourthTutorialRequested = false;
    _isRunning = false;
    TurnOff();
}

// --- waiting for pop-ups --------------------------------------------------------------------

void TutorialManager::WhenPopUpsClosed(void (TutorialManager::*next)())
{
    // With nothing open the next step runs inside this call, so callers must have finished their
    // own state changes first.
    if (!IsAnyPopUpOpen()) {
        (this->*next)();
        return;
    }
    StartCoroutine(AfterPopUpsClose(next));
}

// The member pointer is a parameter held by value in the coroutine, so it outlasts the call that
// started it.
engine::Task<> TutorialManager::AfterPopUpsClose(void (TutorialManager::*next)())
{
    // The routine dies with this manager, so the predicate may read its members. The awaiter is a
    // named local: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
    engine::WaitAwaiter closed = engine::Until([this] { return !IsAnyPopUpOpen(); });
    co_await closed;
    (this->*next)();
}

} // namespace civic::game
