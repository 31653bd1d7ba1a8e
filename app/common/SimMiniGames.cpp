/*
 * Plays the mini-games by calling the same operations a player's presses reach, one small decision
 * per frame. Update offers the frame to the hidden-objects event first and turns to cash for trash
 * when that reports nothing to do. Delays are kept as points in simulated time and compared with
 * now, so nothing blocks: _nextAction spaces presses in both games, while _foundAt serves as the
 * end of a search and as the give-up timer after a time-out. Counters grow as presses are accepted
 * or events end, and Fill copies them into the run's result.
 */
#include "app/common/SimMiniGames.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/cashfortrash/UITrashCash.hpp"
#include "game/cashfortrash/UITrashCashButton.hpp"
#include "game/cashfortrash/UITrashCashItem.hpp"
#include "game/city/City.hpp"
#include "game/economy/Wallets.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hiddenobjects/HiddenObjectsTutorial.hpp"
#include "game/hiddenobjects/UIHiddenObjectsAnimations.hpp"

namespace civic::app {

using game::HiddenObjectsEvent;
using game::UITrashCash;

// Assigns the totals instead of adding to them, so filling the same result again gives the same
// numbers.
void SimMiniGames::Fill(SimResult& result) const
{
    result.EventsWon = _eventsWon;
    result.EventsLost = _eventsLost;
    result.HintsUsed = _hintsUsed;
    result.MagnetsUsed = _magnetsUsed;
    result.TrashRuns = _trashRuns;
    result.TrashWon = _trashWon;
    result.TrashGivenUp = _trashGivenUp;
    result.TrashContinues = _trashContinues;
    result.StarsWon = _starsWon;
    result.TrashCashWon = _trashCashWon;
}

// The event holds a delegate pointing at this object, so it has to be removed before the object
// goes. If no event was ever met, there is nothing to remove.
SimMiniGames::~SimMiniGames()
{
    if (auto* event = _event.Get())
        event->EventEnded().Remove({this, &SimMiniGames::OnEventEnded});
}

// Reached through the event's delegate, not from Update. An outcome other than won or lost changes
// no counter, but the search timer is cleared in every case, so the next event doesn't inherit a
// stale deadline.
void SimMiniGames::OnEventEnded(game::HiddenObjectsEventOutcome outcome)
{
    _foundAt = -1;
    if (outcome == game::HiddenObjectsEventOutcome::Won)
        ++_eventsWon;
    else if (outcome == game::HiddenObjectsEventOutcome::Lost)
        ++_eventsLost;
}

bool SimMiniGames::Update(double now)
{
    if (PlayHiddenObjects(now))
        return true;
    return PlayCashForTrash(now);
}

bool SimMiniGames::PlayHiddenObjects(double now)
{
    HiddenObjectsEvent* event = HiddenObjectsEvent::HasInstance() ? HiddenObjectsEvent::Instance() : nullptr;
    if (!event)
        return false;
    // Subscribes once per event object: the comparison differs on the first frame an instance is
    // seen and again when another instance takes its place. Without it a delegate would be added
    // every frame and one win would count many times.
    if (_event.Get() != event) {
        event->EventEnded().Add({this, &SimMiniGames::OnEventEnded});
        _event = event;
    }
    // The lesson goes before the time-out and search logic, so none of the ordinary play below
    // runs while it does.
    if (auto* tutorial = event->SceneElements().Tutorial.Get(); tutorial && tutorial->IsRunning()) {
        PlayLesson(now, *tutorial);
        return true;
    }
    if (event->IsTimedOut()) {
        auto* animations = event->SceneElements().Animations.Get();
        if (_foundAt < 0) {
            // The time-out's moment: the player takes in the lose panel before giving up.
            _foundAt = now + LoseReactionSeconds;
        } else if (now >= _foundAt) {
            if (animations && animations->IsLoseVisible())
                animations->CloseLose();
            else
                event->StopEvent();
            // If the event still reports a time-out on the next frame, the cleared timer starts a
            // new wait and the press is tried again.
            _foundAt = -1;
        }
        return true;
    }
    const HiddenObjectsEvent::RuntimeData* data = event->OutData();
    if (!data)
        return false;
    if (now < _nextAction)
        return true;
    const auto free = data->FreeCopies();
    if (free.empty())
        return true; // the last copies are flying
    const auto zones = game::City::HasInstance() ? game::City::Instance()->GetUnlockedZones().size() : 1;
    const double findSeconds = FindBaseSeconds + FindSecondsPerZone * static_cast<double>(zones);
    const double needed = findSeconds * static_cast<double>(free.size());
    // With 3 zones unlocked a search takes 4 + 1.5 * 3 = 8.5 seconds, so 4 free copies need 34; at
    // 30 seconds left the player is behind, at 40 not. Without a city one zone is assumed, which
    // gives 5.5 seconds per copy.
    const bool behind = data->TimeRemaing < needed;

    // ShowMagnet comes last in the condition, so it is called only when the other tests pass, and
    // a refusal isn't counted but falls through to the ordinary search. After a magnet the search
    // starts over from the copies still free.
    if (behind && free.size() >= 2 && event->MagnetCount() > 0 && event->ShowMagnet()) {
        ++_magnetsUsed;
        _foundAt = -1;
        _nextAction = now + ReactionSeconds;
        return true;
    }
    // A hint is considered only at the moment a search begins, so one search spends at most one,
    // even if the player falls behind halfway through. A hint shown shortens the deadline just set
    // to HintedSeconds.
    if (_foundAt < 0) {
        _foundAt = now + findSeconds;
        if (behind && event->HintCount() > 0 && event->ShowHint()) {
            ++_hintsUsed;
            _foundAt = now + HintedSeconds;
        }
        return true;
    }
    if (now < _foundAt)
        return true;
    // The hinted copy if there is one, else the first one the player's eye falls on.
    game::HiddenObject* found = free.front();
    for (game::HiddenObject* copy : free)
        if (copy->IsHintShown())
            found = copy;
    // A copy that can't be tapped at this moment is not clicked, yet the search still ends below,
    // so the player pays for another full search before the next try.
    if (found->Interactable())
        event->OnObjectClicked(*found);
    _foundAt = -1;
    return true;
}

void SimMiniGames::PlayLesson(double now, game::HiddenObjectsTutorial& tutorial)
{
    if (now < _nextAction)
        return;
    // Set before anything is looked up, so a step with nothing to press also costs a full
    // ReactionSeconds.
    _nextAction = now + ReactionSeconds;
    const auto& elements = tutorial.SceneElements();
    if (auto* start = elements.StartTutorial.Get(); start && start->GetGameObject().ActiveInHierarchy()) {
        start->OnClick().Invoke();
        return;
    }
    const HiddenObjectsEvent* event = _event.Get();
    const auto* data = event ? event->OutData() : nullptr;
    if (!data)
        return;
    const auto free = data->FreeCopies();
    // Copies are tapped only while more than one is free. The last one is left for the hint button
    // below, which is pressed when exactly one remains.
    for (game::HiddenObject* copy : free)
        if (copy->Interactable() && free.size() > 1) {
            _event->OnObjectClicked(*copy);
            return;
        }
    if (auto* hint = elements.HintButton.Get(); hint && hint->Enabled() && free.size() == 1)
        hint->OnClick().Invoke();
}

// Returns false when there is no panel or the closed panel's button can't be pressed now;
// otherwise the game holds the player's attention, including frames that merely wait for a delay
// or a locked panel.
bool SimMiniGames::PlayCashForTrash(double now)
{
    UITrashCash* panel = UITrashCash::HasInstance() ? UITrashCash::Instance() : nullptr;
    if (!panel)
        return false;
    if (!panel->IsOpen()) {
        if (!_lookedForTrashButton) {
            // Looked up once: the button waits hidden until the hidden-objects lesson is passed.
            if (auto* app = engine::Application::Current())
                _trashButton = app->FindObjectOfType<game::UITrashCashButton>(true);
            _lookedForTrashButton = true;
        }
        auto* button = _trashButton.Get();
        const bool eventOn = _event && _event->OutData();
        if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsReady() || eventOn)
            return false;
        button->OnClick();
        ++_trashRuns;
        // Picks and the one allowed continue belong to a single run, so both start over here. They
        // are not reset by a continue, and picking then goes on from the next item.
        _picks = 0;
        _continued = false;
        _nextAction = now + ReactionSeconds;
        return true;
    }
    if (now < _nextAction || panel->IsLocked())
        return true;
    switch (panel->Result()) {
    case UITrashCash::ResultState::None: {
        const auto& items = panel->SceneElements().Items;
        if (items.empty())
            return true;
        // The index wraps round, so with 9 items the tenth pick returns to the first. It advances
        // only when the panel accepts the item; a refused one is tried again after the 1.5 + 1 =
        // 2.5 second pause.
        if (auto* item = items[static_cast<std::size_t>(_picks) % items.size()].Get(); item && panel->OnItemSelected(*item))
            ++_picks;
        _nextAction = now + RevealSeconds + PickPauseSeconds;
        break;
    }
    case UITrashCash::ResultState::Win: {
        // The pot is read before the claim, so the totals don't depend on what claiming does to
        // it, and they are added only if the claim is accepted.
        const double stars = panel->Pot(UITrashCash::RewardName::Stars);
        const double cash = panel->Pot(UITrashCash::RewardName::Cash);
        if (panel->ClaimClick()) {
            _starsWon += stars;
            _trashCashWon += cash;
            ++_trashWon;
        }
        break;
    }
    case UITrashCash::ResultState::Fail:
        // At a price of 10 gems the player needs at least 5 * 10 = 50 to continue. If the continue
        // is refused, the else branch gives up within the same frame.
        if (const bool rich = game::Wallets::HasInstance()
                              && game::Wallets::Instance()->Gems().Amount() >= ContinueReserveRuns * panel->ContinueCost();
            !_continued && rich && panel->ContinueClick()) {
            _continued = true;
            ++_trashContinues;
        } else if (panel->GiveUpCLick()) {
            ++_trashGivenUp;
        }
        _nextAction = now + ReactionSeconds;
        break;
    }
    return true;
}

} // namespace civic::app
