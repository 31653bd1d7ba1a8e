#pragma once

#include "engine/Ref.hpp"
#include "kit/GameEvents.hpp"
#include "kit/Singleton.hpp"

#include <span>
#include <vector>

namespace civic::game {

class FractionConfig;
class Location;
class Zone;

/// The one clock that makes problems appear. On a random interval it picks a bought fraction (every
/// available fraction once per cycle before any repeats) and a random free, unlocked location, and
/// shows a problem there. Bought stations shorten the interval by their problem-appear coefficient;
/// detect upgrades shorten each drawn interval by the locations' shared detect factor. Nothing here
/// is saved: every start begins from the default bounds. Main thread only.
class LocationsManager : public kit::Singleton<LocationsManager> {
public:
    static constexpr float DefaultProblemMinDuration = 4;
    static constexpr float DefaultProblemMaxDuration = 6;
    /// Bounds at or below 0 are raised to this before drawing.
    static constexpr float MinimumDuration = 0.01f;

    const std::vector<engine::Ref<Location>>& Locations() const { return _locations; }
    /// Scene data: every location of the city, in a fixed order. Set before the manager wakes (as a
    /// scene load does), since waking clears their problems.
    void SetLocations(std::vector<engine::Ref<Location>> locations) { _locations = std::move(locations); }

    /// The bounds with the floor applied, as the next draw will use them (before the detect factor).
    float ProblemMinAppearTime() const;
    float ProblemMaxAppearTime() const;
    /// The interval drawn last and the time counted towards it.
    float ProblemTimer() const { return _problemTimer; }
    float CurrentProblemAppearTime() const { return _currentProblemAppearTime; }
    /// The fractions not yet drawn in the current cycle.
    const std::vector<const FractionConfig*>& UnusedFractions() const { return _unusedFractions; }

    /// Once at start, after every zone and station is initialised: divides both bounds by the
    /// problem-appear coefficient of the station of every zone whose station is bought.
    void Setup(std::span<const engine::Ref<Zone>> zones);
    /// One problem attempt, which also draws the next interval.
    void TryShowProblem();
    void ForceTryShowProblem() { TryShowProblem(); }
    void ClearAllProblems();
    /// Draws the next interval and restarts the count towards it.
    void SetupTimer();

    /// The factor each drawn interval is divided by: the first location's detect factor, since every
    /// location receives every detect upgrade. 1 without locations.
    float DetectReductionFactor() const;

    /// Authoring tool: appends every location of the loaded scene.
    void FindAllSceneLocations();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnStationBought(const kit::GameEvents::StationBought& e);
    void DivideBounds(float coefficient);
    const FractionConfig* DrawFraction();

    std::vector<engine::Ref<Location>> _locations;
    float _problemMinDuration = DefaultProblemMinDuration;
    float _problemMaxDuration = DefaultProblemMaxDuration;
    float _currentProblemAppearTime = 0;
    float _problemTimer = 0;
    std::vector<const FractionConfig*> _unusedFractions;
};

} // namespace civic::game
