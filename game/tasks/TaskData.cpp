#include "game/tasks/TaskData.hpp"

#include "game/tasks/TaskBase.hpp"

#include <utility>

namespace civic::game {

TaskData::TaskData(kit::GUID guid, Fields fields)
    : kit::UniqueDataAsset(std::move(guid)),
      _name(std::move(fields.Name)),
      _reward(fields.Reward),
      _rewardIcon(std::move(fields.RewardIcon)),
      _maxAmount(fields.MaxAmount),
      _hasTutorial(fields.HasTutorial),
      _stationIndex(fields.StationIndex)
{
}

std::shared_ptr<TaskBase> TaskData::GetRuntimeTask() const { return std::make_shared<TaskBase>(shared_from_this()); }

} // namespace civic::game
