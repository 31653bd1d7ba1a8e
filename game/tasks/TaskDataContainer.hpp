#pragma once

#include "kit/UniqueDataAsset.hpp"

#include <memory>
#include <vector>

namespace civic::game {

class TaskBase;
class TaskData;

/// The task chain: its tasks in the order the player meets them.
class TaskDataContainer : public kit::UniqueDataAsset {
public:
    TaskDataContainer(kit::GUID guid, std::vector<std::shared_ptr<const TaskData>> tasks);

    const std::vector<std::shared_ptr<const TaskData>>& Tasks() const { return _tasks; }

    /// A run-time task for every task not saved as claimed, in chain order; each is created, and
    /// starts listening, at once.
    std::vector<std::shared_ptr<TaskBase>> GetRuntimeTasks() const;
    /// The same, only the first `count` pending tasks.
    std::vector<std::shared_ptr<TaskBase>> GetRuntimeTasks(int count) const;

private:
    std::vector<std::shared_ptr<const TaskData>> _tasks;
};

} // namespace civic::game
