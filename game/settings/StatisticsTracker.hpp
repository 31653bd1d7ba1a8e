#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/save/PlayStatistics.hpp"
#include "kit/GameEvents.hpp"

#include <string>
#include <vector>

namespace civic::game {

class GameplayManager;
class HiddenObjectsEvent;
enum class HiddenObjectsEventOutcome;

/// Keeps the player's statistics up to date as play goes: play time, cash, stars and gems earned and
/// spent (every rise and fall of a wallet after the start sequence loaded it), jobs done (resolved
/// problems) per fraction, the most cash earned in one minute of play, and hidden-objects events won.
/// The numbers are saved every `SaveIntervalSeconds` of play and on pause, focus loss and quit.
class StatisticsTracker : public engine::Component {
public:
    static constexpr double SaveIntervalSeconds = 10;
    static constexpr double IncomeWindowSeconds = 60;

    // Scene data.
    void SetGameplay(engine::Ref<GameplayManager> gameplay) { _gameplay = std::move(gameplay); }
    void SetHiddenObjectsEvent(engine::Ref<HiddenObjectsEvent> event) { _event = std::move(event); }
    /// The names of the fractions whose jobs are counted (the content's, in its order).
    void SetFractionNames(std::vector<std::string> names) { _fractionNames = std::move(names); }
    const std::vector<std::string>& FractionNames() const { return _fractionNames; }

    /// The numbers so far, the running minute included in nothing until it ends.
    const PlayStatistics& Statistics() const { return _stats; }
    /// Cash earned in the minute of play under way.
    double CurrentMinuteIncome() const { return _minuteIncome; }
    void Save() const
    {
        if (_saving)
            _stats.Save();
    }
    /// Saves nothing from here on: the progress under it was replaced (an imported save code).
    void StopSaving() { _saving = false; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnGameStarted();
    void OnCashChanged(double amount);
    void OnStarsChanged(double amount);
    void OnGemsChanged(double amount);
    void OnProblemResolved(const kit::GameEvents::LocationProblemResolved& e);
    void OnEventEnded(HiddenObjectsEventOutcome outcome);
    void Unsubscribe();

    engine::Ref<GameplayManager> _gameplay;
    engine::Ref<HiddenObjectsEvent> _event;
    std::vector<std::string> _fractionNames;
    PlayStatistics _stats;
    bool _tracking = false;
    bool _saving = true;
    double _cash = 0;
    double _stars = 0;
    double _gems = 0;
    double _minuteIncome = 0;
    double _minuteElapsed = 0;
    double _sinceSave = 0;
};

} // namespace civic::game
