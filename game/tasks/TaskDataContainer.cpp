#include "game/tasks/TaskDataContainer.hpp"

#include "game/save/SaveManager.hpp"
#include "game/tasks/TaskBase.hpp"
#include "game/tasks/TaskData.hpp"

#include <limits>
#include <utility>

namespace civic::game {

TaskDataContainer::TaskDataContainer(kit::GUID guid, std::vector<std::shared_ptr<const TaskData>> tasks)
    : kit::UniqueDataAsset(std::move(guid)), _tasks(std::move(tasks))
{
}

std::vector<std::shared_ptr<TaskBase>> TaskDataContainer::GetRuntimeTasks() const
{
    return GetRuntimeTasks(std::numeric_limits<int>::max());
}

std::vector<std::shared_ptr<TaskBase>> TaskDataContainer::GetRuntimeTasks(int count) const
{
    std::vector<std::shared_ptr<TaskBase>> tasks;
    for (const auto& data : _tasks) {
        if (static_cast<int>(tasks.size()) >= count)
            break;
        if (!data || SaveManager::IsTaskCompleted(*data))
            continue;
        if (auto task = data->GetRuntimeTask())
            tasks.push_back(std::move(task));
    }
    return tasks;
}

} // namespace civic::game
