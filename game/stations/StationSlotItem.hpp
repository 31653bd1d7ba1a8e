#pragma once

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/stations/StationAnimationType.hpp"

#include <string>

namespace civic::engine {
class SkeletonAnimation;
class Transform;
} // namespace civic::engine

namespace civic::game {

class Car;
class Location;
class RoadSegment;
class StationPlace;

/// One unloading bay of a station place, with its own animated building. Activating the slot
/// creates its one car from the station's car template; when that car has unloaded, the slot pays
/// the station's revenue through the gameplay manager and shows the floating coin text.
///
/// The station passes every upgrade factor to every slot of its list, activated or not, so a slot
/// activated later starts with all the factors bought so far.
class StationSlotItem : public engine::Component {
public:
    /// The recycle time of a slot that belongs to no station yet.
    static constexpr float DefaultRecycleTime = 5;
    static constexpr float MinimumRecycleTime = 0.25f;

    // Scene data.
    game::StationAnimationType StationAnimationType() const { return _stationAnimationType; }
    /// Takes effect at the creation step, which picks the animation names.
    void SetStationAnimationType(game::StationAnimationType type) { _stationAnimationType = type; }
    engine::SkeletonAnimation* BuildingAnimation() const { return _buildingAnimation.Get(); }
    void SetBuildingAnimation(engine::Ref<engine::SkeletonAnimation> building) { _buildingAnimation = std::move(building); }
    RoadSegment* ConnectedRoadSegment() const { return _connectedRoadSegment.Get(); }
    void SetConnectedRoadSegment(engine::Ref<RoadSegment> segment) { _connectedRoadSegment = std::move(segment); }
    /// Screen-space anchor under which coin texts are created; none means no coin text.
    engine::Transform* CoinsSpawnPoint() const { return _coinsSpawnPoint.Get(); }
    void SetCoinsSpawnPoint(engine::Ref<engine::Transform> anchor) { _coinsSpawnPoint = std::move(anchor); }
    /// A template whose root (or a child) carries a StationPlaceCoinsAnimation.
    const engine::Prefab& CoinsAnimationTemplate() const { return _coinsAnimationTemplate; }
    void SetCoinsAnimationTemplate(engine::Prefab coinsTemplate) { _coinsAnimationTemplate = std::move(coinsTemplate); }
    /// Where the car stands at the slot; none means the slot's own position.
    engine::Transform* CarStopPoint() const { return _carStopPoint.Get(); }
    void SetCarStopPoint(engine::Ref<engine::Transform> stopPoint) { _carStopPoint = std::move(stopPoint); }

    /// Base car speed, from the gameplay manager's initial car speed on activation.
    float CarSpeed() const { return _carSpeed; }
    void SetCarSpeed(float speed) { _carSpeed = speed; }
    float SpeedMultiplier() const { return _speedMultiplier; }
    float LoadingTimeReductionFactor() const { return _loadingTimeReductionFactor; }
    /// Seconds of loading before the reduction factor: the station's balance loading time.
    float BaseLoadingTime() const { return _loadingTime; }
    /// Base loading time ÷ loading-time reduction factor.
    float LoadingTime() const { return _loadingTime / _loadingTimeReductionFactor; }
    /// The station's recycle time after its star reductions (never below 0.25 s); 5 s without station.
    float RecycleTime() const;
    const std::string& IdleAnimationName() const { return _idleAnimationName; }
    const std::string& WorkAnimationName() const { return _workAnimationName; }

    bool IsUnlocked() const { return _isUnlocked; }
    /// Also shows or hides the building.
    void SetIsUnlocked(bool isUnlocked);
    /// Has a car, the car is free and the slot is unlocked.
    bool IsAvailable() const;
    game::StationPlace* StationPlace() const { return _stationPlace.Get(); }
    game::Car* Car() const { return _car.Get(); }

    /// Activation by the station place: base speed and loading time, the building shown, the car
    /// created under the slot at the stop point with the fraction's car skin, and sent at once to the
    /// station's oldest waiting problem if there is one.
    void Initialize(game::StationPlace& stationPlace);
    /// Sends the slot's car to `location`; nothing without a car.
    void Assign(Location& location);
    /// The totals reach the car, if any, at once.
    void AddSpeedMultiplier(float value);
    void AddLoadingTimeReductionFactor(float value);
    void PlayIdleAnimation();
    void PlayWorkAnimation();
    /// The payout, called by the car when its unloading wait ends: idle animation, the station's
    /// current revenue through Wallets::AddMoney, and a coin text with the amount it returned.
    void OnCarUnloaded();
    /// Creates a coin text under the spawn point, at its position, showing `amount`.
    void SpawnCoins(double amount);
    /// The station's oldest qualifying waiting problem, taken off its queue; null when none.
    Location* TryGetAwaitingLocation();

protected:
    void Awake() override;

private:
    void ShowBuilding(bool shown);
    void PlayAnimation(const std::string& name);

    game::StationAnimationType _stationAnimationType = game::StationAnimationType::Station1;
    engine::Ref<engine::SkeletonAnimation> _buildingAnimation;
    engine::Ref<RoadSegment> _connectedRoadSegment;
    engine::Ref<engine::Transform> _coinsSpawnPoint;
    engine::Prefab _coinsAnimationTemplate;
    engine::Ref<engine::Transform> _carStopPoint;
    float _carSpeed = 0;
    float _speedMultiplier = 1;
    float _loadingTimeReductionFactor = 1;
    float _loadingTime = 0;
    std::string _idleAnimationName;
    std::string _workAnimationName;
    bool _isUnlocked = false;
    engine::Ref<game::StationPlace> _stationPlace;
    engine::Ref<game::Car> _car;
};

} // namespace civic::game
