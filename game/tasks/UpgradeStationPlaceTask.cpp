#include "game/tasks/UpgradeStationPlaceTask.hpp"

#include "game/cards/FractionConfig.hpp"
#include "game/city/City.hpp"
#include "game/economy/Wallets.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/UpgradeStationPlaceTaskData.hpp"
#include "kit/EventManager.hpp"

#include <utility>

namespace civic::game {
namespace {

using Handler = kit::EventDelegate<kit::GameEvents::StationUpgraded>;

} // namespace

UpgradeStationPlaceTask::UpgradeStationPlaceTask(std::shared_ptr<const UpgradeStationPlaceTaskData> taskData)
    : TaskBase(taskData), _fractionConfig(taskData ? taskData->FractionConfig() : nullptr)
{
    kit::EventManager::Instance()->AddListener(Handler(this, &UpgradeStationPlaceTask::OnStationUpgraded));
    if (!City::HasInstance())
        return;
    const City& manager = *City::Instance();
    if (manager.IsStationPlaceUpgraded(_fractionConfig.get(), MaxAmount())) {
        SetIsCompleted(true);
        return;
    }
    SetCurrentAmount(manager.GetStationPlaceCurrentUpgradeLevel(_fractionConfig.get()));
    if (TaskData())
        SaveManager::SaveTaskProgress(*TaskData(), CurrentAmount());
}

UpgradeStationPlaceTask::~UpgradeStationPlaceTask() { StopListening(); }

void UpgradeStationPlaceTask::StopListening()
{
    kit::EventManager::RemoveListenerIfAlive(Handler(this, &UpgradeStationPlaceTask::OnStationUpgraded));
}

void UpgradeStationPlaceTask::OnStationUpgraded(const kit::GameEvents::StationUpgraded& e)
{
    const StationPlace* station = e.StationPlace.Get();
    if (!station || !kit::UniqueDataAsset::AreEqual(station->Config(), _fractionConfig.get()))
        return;
    // The same station the task started from: the first of its fraction, as the manager reports it.
    const int level = City::HasInstance()
                        ? City::Instance()->GetStationPlaceCurrentUpgradeLevel(_fractionConfig.get())
                        : station->CurrentLevel();
    SetCurrentAmount(level);
    ProcessNextStep();
}

void UpgradeStationPlaceTask::Complete()
{
    StopListening();
    TaskBase::Complete();
}

void UpgradeStationPlaceTask::Go()
{
    if (City::HasInstance() && TaskData())
        City::Instance()->GoToStationPlace(_fractionConfig.get(), TaskData()->StationIndex());
}

void UpgradeStationPlaceTask::RewardPlayer()
{
    if (Wallets::HasInstance())
        Wallets::Instance()->AddGems(Reward());
    TaskBase::RewardPlayer();
}

} // namespace civic::game
