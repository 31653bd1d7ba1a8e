#include "game/tasks/UpgradeStationPlaceTaskData.hpp"

#include "engine/Log.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/tasks/UpgradeStationPlaceTask.hpp"

#include <utility>

namespace civic::game {

UpgradeStationPlaceTaskData::UpgradeStationPlaceTaskData(kit::GUID guid, Fields fields,
                                                         std::shared_ptr<const game::FractionConfig> fractionConfig)
    : TaskData(std::move(guid), std::move(fields)), _fractionConfig(std::move(fractionConfig))
{
}

std::shared_ptr<TaskBase> UpgradeStationPlaceTaskData::GetRuntimeTask() const
{
    engine::Log::Info("Upgrade Station Place Task");
    return std::make_shared<UpgradeStationPlaceTask>(
        std::static_pointer_cast<const UpgradeStationPlaceTaskData>(shared_from_this()));
}

} // namespace civic::game
