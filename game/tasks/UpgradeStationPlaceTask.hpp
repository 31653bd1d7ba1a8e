#pragma once

#include "game/tasks/TaskBase.hpp"
#include "kit/GameEvents.hpp"

#include <memory>

namespace civic::game {

class FractionConfig;
class UpgradeStationPlaceTaskData;

/// Follows the level of the first station of its fraction up to the target level. The count is the
/// station's level itself, read each time that fraction's station reports an upgrade: the event is
/// also raised after the purchase, so counting events would run ahead of the real level.
class UpgradeStationPlaceTask : public TaskBase {
public:
    explicit UpgradeStationPlaceTask(std::shared_ptr<const UpgradeStationPlaceTaskData> taskData);
    ~UpgradeStationPlaceTask() override;

    const game::FractionConfig* FractionConfig() const { return _fractionConfig.get(); }

    /// Stops listening, then completes.
    void Complete() override;
    /// Pays the reward in gems, then saves the task as claimed.
    void RewardPlayer() override;
    /// Asks the gameplay manager to open the task's station (its fraction and station index).
    void Go() override;

private:
    void OnStationUpgraded(const kit::GameEvents::StationUpgraded& e);
    void StopListening();

    std::shared_ptr<const game::FractionConfig> _fractionConfig;
};

} // namespace civic::game
