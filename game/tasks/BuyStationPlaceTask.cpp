#include "game/tasks/BuyStationPlaceTask.hpp"

#include "game/cards/FractionConfig.hpp"
#include "game/city/City.hpp"
#include "game/economy/Wallets.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/BuyStationPlaceTaskData.hpp"
#include "kit/EventManager.hpp"

#include <utility>

namespace civic::game {
namespace {

using Handler = kit::EventDelegate<kit::GameEvents::StationBought>;

} // namespace

BuyStationPlaceTask::BuyStationPlaceTask(std::shared_ptr<const BuyStationPlaceTaskData> taskData)
    : TaskBase(taskData), _fractionConfig(taskData ? taskData->FractionConfig() : nullptr)
{
    kit::EventManager::Instance()->AddListener(Handler(this, &BuyStationPlaceTask::OnStationBought));
    if (City::HasInstance() && City::Instance()->IsStationPlaceBought(_fractionConfig.get()))
        SetIsCompleted(true);
}

BuyStationPlaceTask::~BuyStationPlaceTask() { StopListening(); }

void BuyStationPlaceTask::StopListening()
{
    kit::EventManager::RemoveListenerIfAlive(Handler(this, &BuyStationPlaceTask::OnStationBought));
}

void BuyStationPlaceTask::OnStationBought(const kit::GameEvents::StationBought& e)
{
    const StationPlace* station = e.StationPlace.Get();
    if (!station || !kit::UniqueDataAsset::AreEqual(station->Config(), _fractionConfig.get()))
        return;
    Advance();
}

void BuyStationPlaceTask::Complete()
{
    StopListening();
    TaskBase::Complete();
}

void BuyStationPlaceTask::RewardPlayer()
{
    if (Wallets::HasInstance())
        Wallets::Instance()->AddGems(Reward());
    TaskBase::RewardPlayer();
}

void BuyStationPlaceTask::Go()
{
    if (City::HasInstance() && TaskData())
        City::Instance()->GoToStationPlace(_fractionConfig.get(), TaskData()->StationIndex());
}

} // namespace civic::game
