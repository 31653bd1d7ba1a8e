#include "game/tasks/TaskManager.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "game/tasks/TaskBase.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/tasks/TaskItemUI.hpp"
#include "game/tasks/TaskPanelUI.hpp"

#include <algorithm>
#include <utility>

namespace civic::game {

bool TaskManager::IsPopUpOpen() const
{
    const auto* panel = _taskPanelUI.Get();
    return panel && panel->IsOpen();
}

void TaskManager::StartTasks()
{
    if (!_taskDataContainer) {
        engine::Log::Error("TaskDataContainer is null, continue without tasks");
        return;
    }
    _allTasks = _taskDataContainer->GetRuntimeTasks();
    if (_allTasks.empty())
        return;
    const std::size_t shown = std::min<std::size_t>(VisibleTasks, _allTasks.size());
    bool anyCompleted = false;
    for (std::size_t i = 0; i < shown; ++i) {
        InitializeTaskItemUI(_allTasks[i]);
        anyCompleted = anyCompleted || _allTasks[i]->IsCompleted();
    }
    if (anyCompleted)
        ShowNotifications();
}

void TaskManager::InitializeTaskItemUI(std::shared_ptr<TaskBase> task)
{
    engine::GameObject& row = App().Instantiate(_taskItemUITemplate, _taskItemParent.Get());
    auto* item = row.GetComponent<TaskItemUI>();
    if (!item) {
        engine::Log::Error("The task row template has no TaskItemUI on its root", this);
        App().Destroy(&row);
        return;
    }
    item->Initialize(std::move(task), this);
    _taskItemUIs.emplace_back(item);
    item->Show();
}

bool TaskManager::HasRow(const TaskBase& task) const
{
    return std::ranges::any_of(_taskItemUIs, [&](const engine::Ref<TaskItemUI>& row) { return row && row->Task() == &task; });
}

void TaskManager::CompleteTask(const TaskBase& task)
{
    auto found = std::ranges::find_if(_taskItemUIs, [&](const engine::Ref<TaskItemUI>& row) { return row && row->Task() == &task; });
    if (found != _taskItemUIs.end())
        _taskItemUIs.erase(found);
    SpawnNextTask();
}

void TaskManager::SpawnNextTask()
{
    for (const auto& task : _allTasks) {
        if (task->IsCompleted() || HasRow(*task))
            continue;
        InitializeTaskItemUI(task);
        return;
    }
}

void TaskManager::ShowNotifications()
{
    if (auto* panel = _taskPanelUI.Get())
        panel->ShowNotifications();
}

void TaskManager::HideTaskPanel()
{
    if (auto* panel = _taskPanelUI.Get())
        panel->InstantHidePanel();
}

void TaskManager::CompleteAllTasks()
{
    for (const auto& task : _allTasks) {
        if (task->IsCompleted())
            continue;
        task->Complete();
        auto found = std::ranges::find_if(_taskItemUIs, [&](const engine::Ref<TaskItemUI>& row) {
            return row && row->Task() == task.get();
        });
        if (found != _taskItemUIs.end())
            _taskItemUIs.erase(found);
    }
}

void TaskManager::OnDestroy()
{
    _taskItemUIs.clear();
    _allTasks.clear();
}

} // namespace civic::game
