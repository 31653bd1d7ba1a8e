#pragma once

#include "app/common/SimResult.hpp"
#include "kit/GameEvents.hpp"

#include <deque>
#include <map>
#include <string>
#include <utility>

namespace civic::game {
class StationPlace;
}

namespace civic::app {

/// Watches a running gameplay scene for the simulator: the cash earned (every rise of the cash
/// wallet), the problems that appear, are resolved and time out, when each zone unlocks and each
/// station is bought or earns a star; and
/// samples the timeline once a simulated minute. Attach it once the gameplay manager's start sequence
/// has run, so that restoring the saved cash does not count as earnings. Detaches on destruction.
class SimRecorder {
public:
    static constexpr double SampleInterval = 60;
    static constexpr double IncomeWindowSeconds = 600;

    SimRecorder() = default;
    ~SimRecorder();
    SimRecorder(const SimRecorder&) = delete;
    SimRecorder& operator=(const SimRecorder&) = delete;

    /// Starts listening at simulated second `now`; zones already unlocked count as open from the start.
    void Attach(double now);
    /// Called after every frame; adds a timeline row at each whole simulated minute.
    void Update(double now);

    double Earned() const { return _earned; }
    /// Cash earned per minute over the last ten minutes before `now` (or since the start).
    double IncomePerMinute(double now, double* windowMinutes = nullptr) const;
    /// Fills the counters, zones and timeline of `result`.
    void Fill(SimResult& result, double now) const;
    /// Stops listening; call before the scene goes away.
    void Detach();

private:
    void OnCashChanged(double amount);
    void OnAppear(const kit::GameEvents::LocationProblemAppear& e);
    void OnResolved(const kit::GameEvents::LocationProblemResolved& e);
    void OnTimedOut(const kit::GameEvents::LocationProblemDisappear& e);
    void OnZoneUnlocked(const kit::GameEvents::ZoneUnlocked& e);
    void OnStationBought(const kit::GameEvents::StationBought& e);
    void OnStationUpgraded(const kit::GameEvents::StationUpgraded& e);
    /// The zone a station stands in, for the names of the new things.
    std::string ZoneNameOf(const game::StationPlace* station) const;
    void Sample(double now);

    bool _attached = false;
    double _now = 0;
    double _lastCash = 0;
    double _earned = 0;
    int _appeared = 0;
    int _resolved = 0;
    int _timedOut = 0;
    /// Per zone index, in the gameplay manager's order.
    std::vector<std::optional<double>> _unlockedAt;
    double _nextSample = SampleInterval;
    double _earnedAtLastSample = 0;
    /// (seconds, cash earned by then), one per minute, kept for the income window.
    std::deque<std::pair<double, double>> _earnedHistory;
    std::vector<SimTimelineRow> _timeline;
    /// Stations bought and stars earned, in time order.
    std::vector<SimPurchase> _newThings;
    /// Stars earned so far, per station.
    std::map<const game::StationPlace*, int> _stars;
};

} // namespace civic::app
