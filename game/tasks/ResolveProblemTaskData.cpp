#include "game/tasks/ResolveProblemTaskData.hpp"

#include "game/cards/FractionConfig.hpp"
#include "game/tasks/ResolveProblemTask.hpp"

#include <utility>

namespace civic::game {

ResolveProblemTaskData::ResolveProblemTaskData(kit::GUID guid, Fields fields,
                                               std::shared_ptr<const game::FractionConfig> fractionConfig)
    : TaskData(std::move(guid), std::move(fields)), _fractionConfig(std::move(fractionConfig))
{
}

std::shared_ptr<TaskBase> ResolveProblemTaskData::GetRuntimeTask() const
{
    return std::make_shared<ResolveProblemTask>(
        std::static_pointer_cast<const ResolveProblemTaskData>(shared_from_this()));
}

} // namespace civic::game
