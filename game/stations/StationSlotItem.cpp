#include "game/stations/StationSlotItem.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/economy/Wallets.hpp"
#include "game/traffic/Fleet.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationPlaceCoinsAnimation.hpp"
#include "game/stations/Car.hpp"
#include "game/traffic/Location.hpp"

namespace civic::game {

void StationSlotItem::Awake()
{
    _idleAnimationName = std::string(game::IdleAnimationName(_stationAnimationType));
    _workAnimationName = std::string(game::WorkAnimationName(_stationAnimationType));
    PlayIdleAnimation();
    if (!_isUnlocked)
        ShowBuilding(false);
}

float StationSlotItem::RecycleTime() const
{
    // The station's recycle time already carries its star reductions and the floor.
    return _stationPlace ? _stationPlace->RecycleTime() : DefaultRecycleTime;
}

void StationSlotItem::SetIsUnlocked(bool isUnlocked)
{
    _isUnlocked = isUnlocked;
    ShowBuilding(isUnlocked);
}

bool StationSlotItem::IsAvailable() const
{
    return _car && _car->IsAvailable() && _isUnlocked;
}

void StationSlotItem::ShowBuilding(bool shown)
{
    // A building on the slot's own object would take the slot down with it; the scene keeps the
    // building on a child.
    if (_buildingAnimation && &_buildingAnimation->GetGameObject() != &GetGameObject())
        _buildingAnimation->GetGameObject().SetActive(shown);
}

void StationSlotItem::Initialize(game::StationPlace& stationPlace)
{
    if (Fleet::HasInstance())
        _carSpeed = Fleet::Instance()->CarInitialSpeed();
    if (const auto* data = stationPlace.StationData())
        _loadingTime = data->StationBalanceData().LoadingTime();

    SetIsUnlocked(true);
    _stationPlace = &stationPlace;

    const engine::Prefab& carTemplate = stationPlace.CarTemplate();
    if (carTemplate.Build && !_car) {
        engine::GameObject& carObject = App().Instantiate(carTemplate, &GetTransform());
        carObject.GetTransform().SetPosition(_carStopPoint ? _carStopPoint->Position() : GetTransform().Position());
        _car = carObject.GetComponentInChildren<game::Car>(true);
        if (_car) {
            _car->Initialize(*this);
            if (const auto* fraction = stationPlace.Config())
                _car->SetSkin(fraction->SkinCarName());
        }
    }
    PlayIdleAnimation();

    if (_car)
        if (Location* location = TryGetAwaitingLocation())
            _car->SetTarget(*location);
}

void StationSlotItem::Assign(Location& location)
{
    if (_car)
        _car->SetTarget(location);
}

void StationSlotItem::AddSpeedMultiplier(float value)
{
    _speedMultiplier += value;
    if (_car)
        _car->SetMultiplierSpeed(_speedMultiplier);
}

void StationSlotItem::AddLoadingTimeReductionFactor(float value)
{
    _loadingTimeReductionFactor += value;
    if (_car)
        _car->SetLoadingTimeReductionFactor(_loadingTimeReductionFactor);
}

void StationSlotItem::PlayAnimation(const std::string& name)
{
    if (_buildingAnimation && !name.empty())
        _buildingAnimation->AnimationState().SetAnimation(0, name, true);
}

void StationSlotItem::PlayIdleAnimation() { PlayAnimation(_idleAnimationName); }

void StationSlotItem::PlayWorkAnimation() { PlayAnimation(_workAnimationName); }

void StationSlotItem::OnCarUnloaded()
{
    PlayIdleAnimation();
    if (!_stationPlace || !Wallets::HasInstance())
        return;
    const double price = _stationPlace->TotalRevenue();
    const double amount = Wallets::Instance()->AddMoney(price);
    SpawnCoins(amount);
}

void StationSlotItem::SpawnCoins(double amount)
{
    if (!_coinsSpawnPoint || !_coinsAnimationTemplate.Build)
        return;
    engine::GameObject& coins = App().Instantiate(_coinsAnimationTemplate, _coinsSpawnPoint.Get());
    coins.GetTransform().SetPosition(_coinsSpawnPoint->Position());
    if (auto* animation = coins.GetComponentInChildren<StationPlaceCoinsAnimation>(true))
        animation->Initialize(amount);
}

Location* StationSlotItem::TryGetAwaitingLocation()
{
    return _stationPlace ? _stationPlace->TryGetAwaitingLocation() : nullptr;
}

} // namespace civic::game
