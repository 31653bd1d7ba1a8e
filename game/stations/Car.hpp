#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <optional>
#include <string>
#include <vector>

namespace civic::engine {
class Transform;
}

namespace civic::game {

class CarAnimation;
class CarCapacityBar;
class CarProgressBar;
class Location;
class RoadManager;
class RoadSegment;
class StationSlotItem;

/// The worker of one station slot. Parked at its slot until it is given a location with a problem,
/// it drives the road graph there, loads, resolves the problem, drives home, unloads for the slot's
/// recycle time, has the slot pay out, and at once takes the next waiting location of its station.
///
/// States (available / returning / target): Parked (yes / no / none) → Driving out (no / no /
/// location stop point) → Loading (no / no / none) → Driving home (no / yes / slot stop point) →
/// Unloading (no / yes / none) → Parked, or Driving out when a waiting location is taken at once.
/// Callers give a new target only to a parked car; the car gives itself one at the end of
/// unloading. Loading and unloading are timed sequences in scaled game time owned by the car; at
/// most one of them runs at a time.
///
/// Each frame the car moves towards its steering point (the next segment of its path, else its
/// target) by at most the remaining distance, so that it arrives within the arrival radius however
/// long the frame was.
class Car : public engine::Component {
public:
    /// A steering point closer than this counts as reached.
    static constexpr float ArrivalRadius = 0.1f;
    /// A steering point closer than this gives no direction.
    static constexpr float DirectionEpsilon = 0.00001f;
    /// The unloading time of a car that has no slot, matching a slot without a station.
    static constexpr float DefaultUnloadingTime = 5;

    // Scene data of the car template; any of the three may be missing.
    CarProgressBar* ProgressBar() const { return _progressBar.Get(); }
    void SetProgressBar(engine::Ref<CarProgressBar> progressBar) { _progressBar = std::move(progressBar); }
    CarCapacityBar* CapacityBar() const { return _capacityBar.Get(); }
    void SetCapacityBar(engine::Ref<CarCapacityBar> capacityBar) { _capacityBar = std::move(capacityBar); }
    game::CarAnimation* CarAnimation() const { return _carAnimation.Get(); }
    void SetCarAnimation(engine::Ref<game::CarAnimation> carAnimation) { _carAnimation = std::move(carAnimation); }

    /// World units per second: base speed × speed multiplier.
    float Speed() const { return _speed * _speedMultiplier; }
    /// Seconds: base loading time ÷ loading-time reduction factor.
    float LoadingTime() const { return _loadingTime / _loadingTimeReductionFactor; }
    /// The slot's recycle time.
    float UnloadingTime() const;
    bool IsAvailable() const { return _isAvailable; }
    bool IsReturning() const { return _isReturning; }
    /// Completed unloads since Initialize.
    int LoopsCount() const { return _loopsCount; }

    /// Binds the car to its slot, copies the slot's speed, loading time and upgrade factors, and
    /// parks it with an empty load and a hidden progress bar. `stationSlotItem` must outlive the
    /// car (the car is its child).
    void Initialize(StationSlotItem& stationSlotItem);
    void SetSkin(const std::string& skinName);

    /// Sends the car to `location` and stops the location's problem countdown, so that a problem
    /// with a car on the way never times out.
    void SetTarget(Location& location);
    /// Takes effect from the next frame of travel.
    void SetMultiplierSpeed(float speedMultiplier) { _speedMultiplier = speedMultiplier; }
    /// Takes effect from the next loading sequence; a running wait keeps its length.
    void SetLoadingTimeReductionFactor(float factor) { _loadingTimeReductionFactor = factor; }
    /// Takes the station's first waiting location, if any; otherwise stays parked.
    void TrySetNextLocation();

    /// The loading sequence; the arrival at a location starts it.
    void StartLoading();
    /// The unloading sequence (with the forced side); the arrival at the slot starts it.
    void StartUnloading();

protected:
    void Update() override;

private:
    /// Route to the target: from the segment nearest the car to the one nearest the target.
    void UpdateRoad();
    /// Route home: from the segment nearest the car to the slot's connected segment.
    void GetHomeRoad();
    void PlanPath(RoadSegment* to);
    engine::Transform* HomePoint() const;
    void Move(float deltaTime);
    void OnArrived();

    engine::Task<> LoadingSequence();
    engine::Task<> UnloadingSequence();
    /// The first and second completed unload tell the fleet, for the tutorial's steps.
    void NotifyTutorial(int loopsBefore);

    engine::Ref<CarProgressBar> _progressBar;
    engine::Ref<CarCapacityBar> _capacityBar;
    engine::Ref<game::CarAnimation> _carAnimation;
    engine::Ref<game::Location> _location;
    float _speed = 5;
    float _speedMultiplier = 1;
    float _loadingTime = 5;
    float _loadingTimeReductionFactor = 1;
    bool _isAvailable = false;
    engine::Ref<engine::Transform> _target;
    std::optional<std::vector<engine::Ref<RoadSegment>>> _path;
    int _currentPathIndex = 0;
    engine::Ref<RoadManager> _roadManager;
    engine::Ref<StationSlotItem> _stationSlotItem;
    bool _isReturning = false;
    int _loopsCount = 0;
};

} // namespace civic::game
