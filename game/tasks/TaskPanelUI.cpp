#include "game/tasks/TaskPanelUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/tasks/TaskItemUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <fmt/format.h>

namespace civic::game {

void TaskPanelUI::Awake()
{
    if (auto* utilities = _canvasGroupUtilities.Get())
        utilities->HideGroup();
    HideNotifications();
}

bool TaskPanelUI::IsOpen() const
{
    auto* utilities = _canvasGroupUtilities.Get();
    return utilities && utilities->IsFullyVisible();
}

bool TaskPanelUI::IsVisible() const
{
    auto* utilities = _canvasGroupUtilities.Get();
    return utilities && utilities->IsVisible();
}

void TaskPanelUI::ShowPanel()
{
    engine::Log::Info("Show Task Panel");
    HideNotifications();
    UpdateTasksVisuals();
    if (auto* utilities = _canvasGroupUtilities.Get())
        utilities->ShowGroup(ShowDuration);
}

void TaskPanelUI::UpdateTasksVisuals()
{
    auto* parent = _taskItemParent.Get();
    if (!parent)
        return;
    for (TaskItemUI* item : parent->GetGameObject().GetComponentsInChildren<TaskItemUI>(true))
        item->UpdateData();
}

void TaskPanelUI::ShowNotifications()
{
    if (auto* image = _buttonImage.Get())
        image->SetSprite(_completedIcon);
    if (auto* badge = _notificationObject.Get())
        badge->SetActive(true);
}

void TaskPanelUI::HideNotifications()
{
    if (auto* image = _buttonImage.Get())
        image->SetSprite(_defaultIcon);
    if (auto* badge = _notificationObject.Get())
        badge->SetActive(false);
}

void TaskPanelUI::InstantHidePanel()
{
    auto* utilities = _canvasGroupUtilities.Get();
    if (!utilities || !utilities->IsFullyVisible())
        return;
    const float alpha = utilities->CanvasGroup() ? utilities->CanvasGroup()->Alpha() : 0.0f;
    engine::Log::Info(fmt::format("Instant Hide Task Panel {}", alpha));
    HideNotifications();
    utilities->HideGroup();
    _onTaskPanelClosedEvent.Invoke();
}

void TaskPanelUI::HidePanel()
{
    auto* utilities = _canvasGroupUtilities.Get();
    if (!utilities || !utilities->IsVisible())
        return;
    utilities->HideGroup(ShowDuration);
    _onTaskPanelClosedEvent.Invoke();
}

} // namespace civic::game
