#pragma once

#include "engine/Math.hpp"

#include <memory>
#include <string_view>

namespace civic::engine {
class Application;
class Button;
class RectTransform;
struct SkeletonData;
} // namespace civic::engine

namespace civic::game {

class TaskDataContainer;
class TaskManager;
class TaskPanelUI;

/// The task chain's scene data: the task button in the HUD's bottom-left corner (the clipboard
/// icon, its completed picture and a wobbling badge) that opens the task pop-up, the pop-up on a
/// canvas of its own over the HUD (a shade that closes it when tapped, a card with the title
/// "Tasks", a close button and a column for up to three rows), the row template (title, progress
/// bar with "current/max", gem reward, one claim/go button, the reward burst) and the task manager
/// that fills the column. The pop-up starts hidden.
class TaskPanelLayout {
public:
    static constexpr std::string_view Title = "Tasks";
    static constexpr std::string_view DefaultIcon = "icon_tasks";
    static constexpr std::string_view CompletedIcon = "icon_tasks_done";
    /// Over the HUD and the station panel.
    static constexpr int CanvasSortingOrder = 20;
    /// The task button's size and its inset from the HUD's bottom-left corner (reference units).
    static constexpr engine::Vec2 ButtonSize{170, 170};
    static constexpr engine::Vec2 ButtonInset{40, 40};

    struct Built {
        TaskManager* Manager = nullptr;
        TaskPanelUI* Panel = nullptr;
        engine::Button* TaskButton = nullptr;
    };

    /// Builds the button under `hudCanvas` and the pop-up on a new canvas. `tasks` may be none (the
    /// manager then runs without tasks); `rewardArt` is the burst's animation data.
    static Built Build(engine::Application& app, engine::RectTransform& hudCanvas,
                       std::shared_ptr<const TaskDataContainer> tasks,
                       std::shared_ptr<const engine::SkeletonData> rewardArt);
};

} // namespace civic::game
