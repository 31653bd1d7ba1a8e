#include "game/tasks/BuyStationPlaceTaskData.hpp"

#include "game/cards/FractionConfig.hpp"
#include "game/tasks/BuyStationPlaceTask.hpp"

#include <utility>

namespace civic::game {

BuyStationPlaceTaskData::BuyStationPlaceTaskData(kit::GUID guid, Fields fields,
                                                 std::shared_ptr<const game::FractionConfig> fractionConfig)
    : TaskData(std::move(guid), std::move(fields)), _fractionConfig(std::move(fractionConfig))
{
}

std::shared_ptr<TaskBase> BuyStationPlaceTaskData::GetRuntimeTask() const
{
    return std::make_shared<BuyStationPlaceTask>(
        std::static_pointer_cast<const BuyStationPlaceTaskData>(shared_from_this()));
}

} // namespace civic::game
