#include "game/stations/Car.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationSlotItem.hpp"
#include "game/traffic/CarAnimation.hpp"
#include "game/traffic/CarCapacityBar.hpp"
#include "game/traffic/CarProgressBar.hpp"
#include "game/traffic/Fleet.hpp"
#include "game/traffic/Location.hpp"
#include "game/traffic/RoadManager.hpp"
#include "game/traffic/RoadSegment.hpp"

#include <algorithm>

namespace civic::game {

float Car::UnloadingTime() const
{
    auto* slot = _stationSlotItem.Get();
    return slot ? slot->RecycleTime() : DefaultUnloadingTime;
}

void Car::Initialize(StationSlotItem& stationSlotItem)
{
    _roadManager = RoadManager::Instance();
    _stationSlotItem = &stationSlotItem;
    _loopsCount = 0;
    _isAvailable = true;
    _loadingTime = stationSlotItem.BaseLoadingTime();
    _speed = stationSlotItem.CarSpeed();
    _speedMultiplier = stationSlotItem.SpeedMultiplier();
    _loadingTimeReductionFactor = stationSlotItem.LoadingTimeReductionFactor();
    if (auto* bar = _progressBar.Get())
        bar->Hide();
    if (auto* bar = _capacityBar.Get())
        bar->ClearTrash();
}

engine::Transform* Car::HomePoint() const
{
    auto* slot = _stationSlotItem.Get();
    if (!slot)
        return nullptr;
    // A slot without a stop point parks its car on its own position.
    return slot->CarStopPoint() ? slot->CarStopPoint() : &slot->GetTransform();
}

void Car::SetSkin(const std::string& skinName)
{
    if (auto* animation = _carAnimation.Get())
        animation->SetCarSkin(skinName);
}

void Car::SetTarget(Location& location)
{
    _target = location.CarStopPoint();
    _location = &location;
    _isAvailable = false;
    _isReturning = false;
    location.StopTimer();
    UpdateRoad();
}

void Car::TrySetNextLocation()
{
    auto* slot = _stationSlotItem.Get();
    if (!slot)
        return;
    if (Location* next = slot->TryGetAwaitingLocation())
        SetTarget(*next);
}

void Car::UpdateRoad()
{
    auto* roads = _roadManager.Get();
    auto* target = _target.Get();
    if (!roads || !target)
        return;
    PlanPath(roads->FindClosestRoadSegment(target->Position()));
}

void Car::GetHomeRoad()
{
    auto* slot = _stationSlotItem.Get();
    if (!_roadManager || !slot)
        return;
    PlanPath(slot->ConnectedRoadSegment());
}

void Car::PlanPath(RoadSegment* to)
{
    RoadSegment* from = _roadManager->FindClosestRoadSegment(GetTransform().Position());
    _path = _roadManager->FindPath(from, to);
    // The search leaves out the start; the car drives to it first to get onto the road.
    if (_path && !_path->empty() && _path->front() != from)
        _path->insert(_path->begin(), engine::Ref<RoadSegment>(from));
    _currentPathIndex = 0;
}

void Car::Update()
{
    if (_target)
        Move(engine::Time::DeltaTime());
}

void Car::Move(float deltaTime)
{
    auto* target = _target.Get();
    const bool onPath = _path && _currentPathIndex < static_cast<int>(_path->size());
    RoadSegment* segment = onPath ? (*_path)[static_cast<size_t>(_currentPathIndex)].Get() : nullptr;
    if (onPath && !segment) {
        // A segment removed from the scene is passed over rather than blocking the route.
        _currentPathIndex++;
        return;
    }
    const engine::Vec3 steeringPoint = segment ? segment->Position() : target->Position();

    auto& transform = GetTransform();
    const engine::Vec3 position = transform.Position();
    const engine::Vec3 toPoint = steeringPoint - position;
    const float distance = toPoint.Magnitude();
    if (distance > DirectionEpsilon) {
        // Never past the point: a long frame at high speed would otherwise jump back and forth
        // over it without ever coming within the arrival radius.
        const float step = std::min(Speed() * deltaTime, distance);
        transform.SetPosition(position + toPoint * (step / distance));
    }

    if (engine::Vec3::Distance(transform.Position(), steeringPoint) >= ArrivalRadius)
        return;
    if (segment)
        _currentPathIndex++;
    else
        OnArrived();
}

void Car::OnArrived()
{
    if (_isReturning)
        StartUnloading();
    else
        StartLoading();
    _target.Reset();
}

void Car::StartLoading() { StartCoroutine(LoadingSequence()); }

engine::Task<> Car::LoadingSequence()
{
    const float duration = _loadingTime / _loadingTimeReductionFactor;
    if (auto* bar = _progressBar.Get())
        bar->StartProgress(duration);
    co_await engine::Seconds(duration);

    if (auto* bar = _capacityBar.Get())
        bar->SetTrash01();
    if (auto* location = _location.Get())
        location->ResolveProblem();
    _target = HomePoint();
    _isReturning = true;
    GetHomeRoad();
    _location.Reset();
}

void Car::StartUnloading()
{
    if (auto* animation = _carAnimation.Get())
        animation->ForceLeftSideAnimation();
    StartCoroutine(UnloadingSequence());
}

engine::Task<> Car::UnloadingSequence()
{
    const float duration = UnloadingTime();
    if (auto* bar = _progressBar.Get())
        bar->StartProgress(duration);
    if (auto* slot = _stationSlotItem.Get())
        slot->PlayWorkAnimation();
    co_await engine::Seconds(duration);

    if (auto* bar = _capacityBar.Get())
        bar->ClearTrash();
    if (auto* slot = _stationSlotItem.Get())
        slot->OnCarUnloaded();
    _isAvailable = true;
    if (auto* animation = _carAnimation.Get())
        animation->ReleaseLeftSideAnimation();
    TrySetNextLocation();
    NotifyTutorial(_loopsCount++);
}

void Car::NotifyTutorial(int loopsBefore)
{
    if (loopsBefore > 1 || SaveManager::IsTutorialPassed() || !Fleet::HasInstance())
        return;
    Fleet::Instance()->WhenTutorialUnload().Invoke(loopsBefore);
}

} // namespace civic::game
