#include "game/tasks/ResolveProblemTask.hpp"

#include "game/cards/FractionConfig.hpp"
#include "game/economy/Wallets.hpp"
#include "game/tasks/ResolveProblemTaskData.hpp"
#include "game/traffic/Location.hpp"
#include "kit/EventManager.hpp"

#include <utility>

namespace civic::game {
namespace {

using Handler = kit::EventDelegate<kit::GameEvents::LocationProblemResolved>;

} // namespace

ResolveProblemTask::ResolveProblemTask(std::shared_ptr<const ResolveProblemTaskData> taskData)
    : TaskBase(taskData), _fractionConfig(taskData ? taskData->FractionConfig() : nullptr)
{
    kit::EventManager::Instance()->AddListener(Handler(this, &ResolveProblemTask::OnProblemResolved));
}

ResolveProblemTask::~ResolveProblemTask() { StopListening(); }

void ResolveProblemTask::StopListening()
{
    kit::EventManager::RemoveListenerIfAlive(Handler(this, &ResolveProblemTask::OnProblemResolved));
}

void ResolveProblemTask::OnProblemResolved(const kit::GameEvents::LocationProblemResolved& e)
{
    const Location* location = e.Location.Get();
    if (!location || !location->FractionConfig()
        || !kit::UniqueDataAsset::AreEqual(location->FractionConfig(), _fractionConfig.get()))
        return;
    Advance();
}

void ResolveProblemTask::Complete()
{
    StopListening();
    TaskBase::Complete();
}

void ResolveProblemTask::RewardPlayer()
{
    if (Wallets::HasInstance())
        Wallets::Instance()->AddGems(Reward());
    TaskBase::RewardPlayer();
}

} // namespace civic::game
