/*
 * Drives the chest button: each completed event adds a step to the board's progress, a star flies
 * to the chest, and the step's reward animation plays before the idle loop resumes. When the
 * progress is ready and the lesson has not been passed, a tutorial coroutine locks the other
 * buttons and the stations' touch areas until the chest is pressed. The states it changes are
 * cached first and put back by one reset, which runs on the press or when the button is disabled.
 */
#include "game/crates/NewHOChestButton.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/world/Collider2D.hpp"
#include "game/crates/NewHo.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tutorial/ElementHighlightController.hpp"
#include "game/widgets/SkeletonArt.hpp"

#include <algorithm>

namespace civic::game {
namespace {

// Looked up on each use, because the event may not exist yet at setup or may already be gone at
// destruction.
HiddenObjectsEvent* Event() { return HiddenObjectsEvent::HasInstance() ? HiddenObjectsEvent::Instance() : nullptr; }

} // namespace

void NewHOChestButton::Setup()
{
    PlayIdleAnimation();
    UpdateButtonState();
    // A repeated call refreshes the animation and the button but does not subscribe twice, which
    // would count each completed event twice.
    if (_listening)
        return;
    if (auto* board = _elements.NewHo.Get())
        board->CrateDone().Add(engine::Delegate<void()>(this, &NewHOChestButton::OnCrateDone));
    if (auto* event = Event())
        event->EventCompleted().Add(engine::Delegate<void()>(this, &NewHOChestButton::OnEventCompleted));
    if (_elements.Button)
        _elements.Button->OnClick().Add(engine::Delegate<void()>(this, &NewHOChestButton::OnPressed));
    _listening = true;
}

void NewHOChestButton::OnDisable()
{
    // If the lesson were left half done, the other buttons and the stations would stay locked.
    if (!_tutorialRunning)
        return;
    ResetAllStates();
    _tutorialRunning = false;
}

void NewHOChestButton::OnDestroy()
{
    if (!_listening)
        return;
    if (auto* board = _elements.NewHo.Get())
        board->CrateDone().Remove(engine::Delegate<void()>(this, &NewHOChestButton::OnCrateDone));
    if (auto* event = Event())
        event->EventCompleted().Remove(engine::Delegate<void()>(this, &NewHOChestButton::OnEventCompleted));
}

void NewHOChestButton::OnCrateDone()
{
    PlayIdleAnimation();
    UpdateButtonState();
}

void NewHOChestButton::OnEventCompleted() { StartCoroutine(PlayRewardAnimationAsync()); }

void NewHOChestButton::UpdateButtonState()
{
    // Pressable only with a board that has crates left to finish and enough progress; without a
    // board it is switched off.
    const NewHo* board = _elements.NewHo.Get();
    if (_elements.Button)
        _elements.Button->SetInteractable(board && !board->IsFinished()
                                          && board->OUtData().Progress >= NewHo::ReadyProgress);
}

void NewHOChestButton::PlayIdleAnimation()
{
    if (!_elements.AnimationView)
        return;
    const int step = _elements.NewHo ? _elements.NewHo->OUtData().Progress : 0;
    // Step 0 shows the default animation and step n the loop at index n - 1. With five entries,
    // step 3 uses index 2 and step 7 is held to index 4; with no entries the result is 0, so the
    // list is never indexed out of range.
    const int clamped = std::clamp(step, 0, static_cast<int>(_elements.Datas.size()));
    const std::string& name =
        clamped == 0 ? _elements.DefaultAnimation : _elements.Datas[static_cast<std::size_t>(clamped - 1)].Loop;
    PlayArtAnimation(*_elements.AnimationView, name, true);
}

engine::Task<> NewHOChestButton::PlayRewardAnimationAsync()
{
    NewHo* board = _elements.NewHo.Get();
    // The step is saved before anything animates; a full chest, or no crate left, takes none.
    if (!board || !board->AddProgress())
        co_return;
    if (engine::RectTransform* star = _elements.Star.Get()) {
        // Put back to its anchor before it is shown, since the previous flight left it at the
        // chest.
        star->SetAnchoredPosition({0, 0});
        star->GetGameObject().SetActive(true);
        // Named: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
        engine::TweenAwaiter landed = engine::DOMove(*star, GetTransform().Position(), StarFlightDuration).AwaitCompletion();
        co_await landed;
        // Tested again because the star may have been destroyed while the flight was awaited.
        if (_elements.Star)
            _elements.Star->GetGameObject().SetActive(false);
    }
    // Read after the wait, through the reference again, as the board may have gone in the
    // meantime. A step without an entry skips the reward animation.
    const int step = _elements.NewHo ? _elements.NewHo->OUtData().Progress : 0;
    if (step >= 1 && step <= static_cast<int>(_elements.Datas.size())) {
        engine::Task<> reward =
            PlayArtAnimationOnceAsync(_elements.AnimationView, _elements.Datas[static_cast<std::size_t>(step - 1)].Reward);
        co_await reward;
    }
    // Comes after the reward animation, so the last step does not make the chest pressable while
    // it still plays.
    UpdateButtonState();
    PlayIdleAnimation();
    if (_elements.NewHo && step >= NewHo::ReadyProgress && !_elements.NewHo->OUtData().TutorialPassed && !_tutorialRunning)
        StartCoroutine(StartTutorial());
}

engine::Task<> NewHOChestButton::StartTutorial()
{
    // Set before the first wait, so that another reward finishing meanwhile cannot start a second
    // lesson and OnDisable knows there is one to undo.
    _tutorialRunning = true;
    if (auto* event = Event())
        event->StopEvent();
    co_await engine::NextFrame();
    // Locking the other buttons under an open pop-up would leave the player no way out of it.
    if (_elements.PopUpsClosed) {
        // The callback is tested on every check, so the wait also ends if it is cleared.
        engine::WaitAwaiter closed = engine::Until([this] { return !_elements.PopUpsClosed || _elements.PopUpsClosed(); });
        co_await closed;
    }

    // The states must be recorded before anything is locked; otherwise the reset would restore the
    // locked state.
    _cachedButtons.clear();
    for (engine::Button* button : App().FindObjectsOfType<engine::Button>(true))
        _cachedButtons.emplace_back(button, button->Interactable());
    _zonesCache.clear();
    for (StationPlace* station : App().FindObjectsOfType<StationPlace>(true))
        if (engine::Collider2D* collider = station->TouchCollider()) {
            _zonesCache.emplace_back(collider, collider->Enabled());
            collider->SetEnabled(false);
        }

    engine::Ref<ElementHighlightController> highlight = _elements.HighlightController;
    if (highlight) {
        // The overlay and the circle run as coroutines of their own, so the buttons are locked
        // without waiting for them.
        StartCoroutine(highlight->ShowOverlayAsync());
        const engine::Vec3 pivot = _elements.TutorialPivot ? _elements.TutorialPivot->Position() : GetTransform().Position();
        StartCoroutine(highlight->ShowCircleAsync(pivot, TutorialCircleSize, CoordinationSpace::Position));
    }
    EnableButtonInteraction(_elements.Button.Get());
    // Cleared right before the wait, so that an earlier press cannot end the lesson at once. The
    // wait also ends if the button itself disappears.
    _pressed = false;
    engine::WaitAwaiter pressed = engine::Until([this] { return _pressed || !_elements.Button; });
    co_await pressed;
    ResetAllStates();
    _tutorialRunning = false;
}

// Leaves exactly the given button pressable among the cached ones; with a null argument all of
// them are locked.
void NewHOChestButton::EnableButtonInteraction(engine::Button* button)
{
    for (auto& [cached, enabled] : _cachedButtons)
        if (auto* b = cached.Get())
            b->SetInteractable(b == button);
}

void NewHOChestButton::ResetAllStates()
{
    // Faded by the highlight itself: this button may be going to sleep.
    if (auto* highlight = _elements.HighlightController.Get()) {
        highlight->HideElements();
        // An inactive highlight is hidden at once instead of being faded by a coroutine.
        if (highlight->GetGameObject().ActiveInHierarchy())
            highlight->StartCoroutine(highlight->HideOverlayAsync());
        else
            highlight->Hide();
    }
    for (auto& [button, enabled] : _cachedButtons)
        if (auto* b = button.Get())
            b->SetInteractable(enabled);
    for (auto& [collider, enabled] : _zonesCache)
        if (auto* c = collider.Get())
            c->SetEnabled(enabled);
    // Emptied after restoring, so that a second reset cannot write back old states.
    _cachedButtons.clear();
    _zonesCache.clear();
    // The chest's own state after the lesson: pressable while its crate waits.
    UpdateButtonState();
}

} // namespace civic::game
