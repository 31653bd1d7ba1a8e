#pragma once

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <memory>
#include <vector>

namespace civic::engine {
class Transform;
}

namespace civic::game {

class TaskBase;
class TaskDataContainer;
class TaskItemUI;
class TaskPanelUI;

/// Runs the task chain: at start it creates every pending task (all of them listen from then on)
/// and shows the first three as rows; each claimed row is replaced by the first pending task that
/// is not completed and has no row yet, so the panel never shows more than three rows. A task that
/// completes while it has no row is skipped for the rest of the run; after a restart it comes back
/// completed and is shown if it is among the first three.
class TaskManager : public engine::Component {
public:
    static constexpr int VisibleTasks = 3;

    // Scene data.
    /// Design data that must outlive the manager; none runs the game without tasks.
    const game::TaskDataContainer* TaskDataContainer() const { return _taskDataContainer.get(); }
    void SetTaskDataContainer(std::shared_ptr<const game::TaskDataContainer> container)
    {
        _taskDataContainer = std::move(container);
    }
    game::TaskPanelUI* TaskPanelUI() const { return _taskPanelUI.Get(); }
    void SetTaskPanelUI(engine::Ref<game::TaskPanelUI> panel) { _taskPanelUI = std::move(panel); }
    engine::Transform* TaskItemParent() const { return _taskItemParent.Get(); }
    void SetTaskItemParent(engine::Ref<engine::Transform> parent) { _taskItemParent = std::move(parent); }
    /// Its root carries the TaskItemUI.
    const engine::Prefab& TaskItemUITemplate() const { return _taskItemUITemplate; }
    void SetTaskItemUITemplate(engine::Prefab itemTemplate) { _taskItemUITemplate = std::move(itemTemplate); }

    /// The rows shown, in creation order (a claimed row leaves when its animation ends).
    const std::vector<engine::Ref<TaskItemUI>>& TaskItemUIs() const { return _taskItemUIs; }
    /// Every pending task of this run, in chain order.
    const std::vector<std::shared_ptr<TaskBase>>& AllTasks() const { return _allTasks; }
    /// The task panel is fully visible.
    bool IsPopUpOpen() const;

    /// Once, from the gameplay manager's start sequence after the zones and stations are set up.
    void StartTasks();
    void InitializeTaskItemUI(std::shared_ptr<TaskBase> task);
    /// A row's claim has ended: its row leaves the list and the next pending task gets one.
    void CompleteTask(const TaskBase& task);
    void SpawnNextTask();
    void ShowNotifications();
    /// Hides the panel at once (before the camera moves to a station).
    void HideTaskPanel();
    /// Completes every unfinished task; their rows leave the list but stay on screen.
    void CompleteAllTasks();

protected:
    void OnDestroy() override;

private:
    bool HasRow(const TaskBase& task) const;

    std::shared_ptr<const game::TaskDataContainer> _taskDataContainer;
    engine::Ref<game::TaskPanelUI> _taskPanelUI;
    engine::Ref<engine::Transform> _taskItemParent;
    engine::Prefab _taskItemUITemplate;
    std::vector<engine::Ref<TaskItemUI>> _taskItemUIs;
    std::vector<std::shared_ptr<TaskBase>> _allTasks;
};

} // namespace civic::game
