#pragma once

#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class GameObject;
class Image;
class Transform;
} // namespace civic::engine

namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

/// The task pop-up and the task button of the HUD. The button's picture switches to the completed
/// icon and a badge shows while something waits to be claimed; opening the panel clears both and
/// refreshes every row. The panel starts hidden. Its close controls (the close button and a tap on
/// the shade) call HidePanel; every close, faded or instant, raises OnTaskPanelClosedEvent.
class TaskPanelUI : public engine::Component {
public:
    static constexpr float ShowDuration = 0.25f;

    // Scene data.
    kit::CanvasGroupUtilities* CanvasGroupUtilities() const { return _canvasGroupUtilities.Get(); }
    void SetCanvasGroupUtilities(engine::Ref<kit::CanvasGroupUtilities> utilities)
    {
        _canvasGroupUtilities = std::move(utilities);
    }
    engine::Image* ButtonImage() const { return _buttonImage.Get(); }
    void SetButtonImage(engine::Ref<engine::Image> image) { _buttonImage = std::move(image); }
    engine::GameObject* NotificationObject() const { return _notificationObject.Get(); }
    void SetNotificationObject(engine::Ref<engine::GameObject> badge) { _notificationObject = std::move(badge); }
    const std::string& DefaultIcon() const { return _defaultIcon; }
    void SetDefaultIcon(std::string sprite) { _defaultIcon = std::move(sprite); }
    const std::string& CompletedIcon() const { return _completedIcon; }
    void SetCompletedIcon(std::string sprite) { _completedIcon = std::move(sprite); }
    engine::Transform* TaskItemParent() const { return _taskItemParent.Get(); }
    void SetTaskItemParent(engine::Ref<engine::Transform> parent) { _taskItemParent = std::move(parent); }

    /// The panel is fully visible.
    bool IsOpen() const;
    /// Some of the panel shows: open, or fading in or out.
    bool IsVisible() const;
    /// Raised each time the panel starts to hide.
    engine::Action<>& OnTaskPanelClosedEvent() { return _onTaskPanelClosedEvent; }

    /// Bound to the task button: clears the badge, refreshes the rows and fades the panel in.
    void ShowPanel();
    /// Every row under the rows' container, active or not, refreshes itself from its task.
    void UpdateTasksVisuals();
    /// The button shows the completed icon and the badge.
    void ShowNotifications();
    /// The button shows the default icon; the badge is hidden.
    void HideNotifications();
    /// The close controls: only while visible, fades the panel out.
    void HidePanel();
    /// Only while fully visible: clears the badge and hides the panel at once.
    void InstantHidePanel();

protected:
    void Awake() override;

private:
    engine::Ref<kit::CanvasGroupUtilities> _canvasGroupUtilities;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::GameObject> _notificationObject;
    std::string _defaultIcon;
    std::string _completedIcon;
    engine::Ref<engine::Transform> _taskItemParent;
    engine::Action<> _onTaskPanelClosedEvent;
};

} // namespace civic::game
