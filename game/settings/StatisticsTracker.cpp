/*
 * Turns wallet changes, resolved problems and event results into running totals, which are loaded
 * in Awake and saved at intervals and when play is interrupted. Listening to the wallets, problems
 * and events begins only at the game's start signal, when the current wallet amounts become the
 * baselines; each later change is measured from the amount before it. Update counts time and
 * closes the income minutes. After StopSaving the totals still count, but Save writes nothing.
 */
#include "game/settings/StatisticsTracker.hpp"

#include "engine/Application.hpp"
#include "engine/Time.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/economy/Wallets.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/traffic/Location.hpp"
#include "kit/EventManager.hpp"

#include <algorithm>
#include <cmath>

namespace civic::game {
namespace {

using ResolvedHandler = kit::EventDelegate<kit::GameEvents::LocationProblemResolved>;

} // namespace

void StatisticsTracker::Awake()
{
    _stats = PlayStatistics::Load(_fractionNames);
    if (auto* gameplay = _gameplay.Get())
        gameplay->WhenStart().Add(engine::Delegate<void()>(this, &StatisticsTracker::OnGameStarted));
}

void StatisticsTracker::OnGameStarted()
{
    // A second start signal would add the listeners again and double the counts. Without wallets
    // the tracking flag stays false, so a later signal can still begin.
    if (_tracking || !Wallets::HasInstance())
        return;
    // From here on every change of a wallet is the player's earning or spending; the amounts the start
    // sequence loaded are not.
    auto& wallets = *Wallets::Instance();
    _cash = wallets.Cash().Amount();
    _stars = wallets.Stars().Amount();
    _gems = wallets.Gems().Amount();
    wallets.CashChanged().Add(engine::Delegate<void(double)>(this, &StatisticsTracker::OnCashChanged));
    wallets.StarsChanged().Add(engine::Delegate<void(double)>(this, &StatisticsTracker::OnStarsChanged));
    wallets.GemsChanged().Add(engine::Delegate<void(double)>(this, &StatisticsTracker::OnGemsChanged));
    kit::EventManager::Instance()->AddListener(ResolvedHandler(this, &StatisticsTracker::OnProblemResolved));
    if (!_event)
        _event = App().FindObjectOfType<HiddenObjectsEvent>(true);
    if (auto* event = _event.Get())
        event->EventEnded().Add(
            engine::Delegate<void(HiddenObjectsEventOutcome)>(this, &StatisticsTracker::OnEventEnded));
    _tracking = true;
}

void StatisticsTracker::Unsubscribe()
{
    // This listener was added in Awake, so it is removed even when tracking never began.
    if (auto* gameplay = _gameplay.Get())
        gameplay->WhenStart().Remove(engine::Delegate<void()>(this, &StatisticsTracker::OnGameStarted));
    if (!_tracking)
        return;
    _tracking = false;
    if (Wallets::HasInstance()) {
        auto& wallets = *Wallets::Instance();
        wallets.CashChanged().Remove(engine::Delegate<void(double)>(this, &StatisticsTracker::OnCashChanged));
        wallets.StarsChanged().Remove(engine::Delegate<void(double)>(this, &StatisticsTracker::OnStarsChanged));
        wallets.GemsChanged().Remove(engine::Delegate<void(double)>(this, &StatisticsTracker::OnGemsChanged));
    }
    kit::EventManager::RemoveListenerIfAlive(ResolvedHandler(this, &StatisticsTracker::OnProblemResolved));
    if (auto* event = _event.Get())
        event->EventEnded().Remove(
            engine::Delegate<void(HiddenObjectsEventOutcome)>(this, &StatisticsTracker::OnEventEnded));
}

void StatisticsTracker::OnDestroy()
{
    Unsubscribe();
    Save();
}

void StatisticsTracker::Update()
{
    // Unscaled time, so a slowed or stopped game clock changes neither the play time nor the
    // length of an income minute.
    const double delta = engine::Time::UnscaledDeltaTime();
    _stats.TimePlayedSeconds += delta;
    _minuteElapsed += delta;
    // Minutes are fixed windows laid end to end, and the overshoot carries over: 59.99 + 0.02 =
    // 60.01 closes one and starts the next at 0.01. A single call closes at most one window.
    if (_minuteElapsed >= IncomeWindowSeconds) {
        _stats.BestIncomePerMinute = std::max(_stats.BestIncomePerMinute, _minuteIncome);
        _minuteIncome = 0;
        _minuteElapsed -= IncomeWindowSeconds;
    }
    _sinceSave += delta;
    if (_sinceSave >= SaveIntervalSeconds) {
        _sinceSave = 0;
        Save();
    }
}

void StatisticsTracker::OnCashChanged(double amount)
{
    const double change = amount - _cash;
    // The baseline follows falls as well as rises: going from 500 to 400 to 450 earns 50, which
    // would be missed if the baseline had stayed at 500.
    _cash = amount;
    if (change > 0) {
        _stats.CashEarned += change;
        _minuteIncome += change;
    }
}

void StatisticsTracker::OnStarsChanged(double amount)
{
    // A fall from 10 to 7 gives -3, which is added to StarsSpent as 3; an unchanged amount adds 0.
    const double change = amount - _stars;
    _stars = amount;
    (change > 0 ? _stats.StarsEarned : _stats.StarsSpent) += std::abs(change);
}

void StatisticsTracker::OnGemsChanged(double amount)
{
    const double change = amount - _gems;
    _gems = amount;
    (change > 0 ? _stats.GemsEarned : _stats.GemsSpent) += std::abs(change);
}

void StatisticsTracker::OnProblemResolved(const kit::GameEvents::LocationProblemResolved& e)
{
    // A problem whose location is gone or has no fraction is not counted.
    const Location* location = e.Location.Get();
    if (location && location->FractionConfig())
        ++_stats.JobsDone[location->FractionConfig()->Name()];
}

void StatisticsTracker::OnEventEnded(HiddenObjectsEventOutcome outcome)
{
    if (outcome == HiddenObjectsEventOutcome::Won)
        ++_stats.EventsWon;
}

void StatisticsTracker::OnApplicationPause(bool paused)
{
    if (paused)
        Save();
}

void StatisticsTracker::OnApplicationFocus(bool focused)
{
    if (!focused)
        Save();
}

void StatisticsTracker::OnApplicationQuit() { Save(); }

} // namespace civic::game
