#pragma once

#include "game/tasks/TaskBase.hpp"
#include "kit/GameEvents.hpp"

#include <memory>

namespace civic::game {

class FractionConfig;
class BuyStationPlaceTaskData;

/// Counts purchases of a station of its fraction. A task whose station the gameplay manager already
/// reports bought starts completed (its amount as saved), so it can be claimed at once.
class BuyStationPlaceTask : public TaskBase {
public:
    explicit BuyStationPlaceTask(std::shared_ptr<const BuyStationPlaceTaskData> taskData);
    ~BuyStationPlaceTask() override;

    const game::FractionConfig* FractionConfig() const { return _fractionConfig.get(); }

    /// Stops listening, then completes.
    void Complete() override;
    /// Pays the reward in gems, then saves the task as claimed.
    void RewardPlayer() override;
    /// Asks the gameplay manager to open the task's station (its fraction and station index).
    void Go() override;

private:
    void OnStationBought(const kit::GameEvents::StationBought& e);
    void StopListening();

    std::shared_ptr<const game::FractionConfig> _fractionConfig;
};

} // namespace civic::game
