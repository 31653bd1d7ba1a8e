#pragma once

#include "game/tasks/TaskBase.hpp"
#include "kit/GameEvents.hpp"

#include <memory>

namespace civic::game {

class FractionConfig;
class ResolveProblemTaskData;

/// Counts resolved problems of its fraction; a location without a fraction never counts.
class ResolveProblemTask : public TaskBase {
public:
    explicit ResolveProblemTask(std::shared_ptr<const ResolveProblemTaskData> taskData);
    ~ResolveProblemTask() override;

    const game::FractionConfig* FractionConfig() const { return _fractionConfig.get(); }

    /// Stops listening, then completes.
    void Complete() override;
    /// Pays the reward in gems, then saves the task as claimed.
    void RewardPlayer() override;


private:
    void OnProblemResolved(const kit::GameEvents::LocationProblemResolved& e);
    void StopListening();

    std::shared_ptr<const game::FractionConfig> _fractionConfig;
};

} // namespace civic::game
