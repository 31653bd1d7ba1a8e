#pragma once

#include "game/tasks/TaskData.hpp"

#include <memory>

namespace civic::game {

class FractionConfig;

/// A task that counts resolved problems of its fraction.
class ResolveProblemTaskData : public TaskData {
public:
    ResolveProblemTaskData(kit::GUID guid, Fields fields, std::shared_ptr<const game::FractionConfig> fractionConfig);

    const std::shared_ptr<const game::FractionConfig>& FractionConfig() const { return _fractionConfig; }

    std::shared_ptr<TaskBase> GetRuntimeTask() const override;

private:
    std::shared_ptr<const game::FractionConfig> _fractionConfig;
};

} // namespace civic::game
