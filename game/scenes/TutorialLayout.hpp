#pragma once

#include "engine/Math.hpp"

#include <vector>

namespace civic::engine {
class Application;
class Button;
class Camera;
class GameObject;
} // namespace civic::engine

namespace civic::game {

class DoubleIncomeRewardButton;
class ElementHighlightController;
class Fleet;
class SoundToggle;
class StationPanelUI;
class TaskPanelUI;
class TopPanelUI;
class LevelProgressBarUI;
class TutorialManager;
class TutorialMayorPanelUI;
class UpgradesItemMenuUI;
class VideoPanel;
class WelcomeBackMenu;
class Zone;
struct TutorialContent;

/// The first-launch tutorial's scene data: a canvas over the HUD (order PointerCanvasOrder) with
/// the highlight controller, the pointer over the recycling station, the arrow over the shop button
/// and the hand over the task button; the mayor on a canvas over every pop-up (order
/// MayorCanvasOrder), in the middle of the bottom edge with the speech bubble above; the arrow that bobs over the
/// police station in the city; and the tutorial manager, wired to the HUD it switches and the
/// panels it waits for.
///
/// How the HUD is grouped for the tutorial: the top bar with the cash counter comes with the first
/// step; the shop button with the third; the gems and stars counters, the level bar, the music
/// switch and the boost button (the button hidden for the whole tutorial) when the police station
/// is touched; the task button with the fifth step. The HUD has no bottom bar of its own.
class TutorialLayout {
public:
    static constexpr int PointerCanvasOrder = 15;
    static constexpr int MayorCanvasOrder = 40;
    /// Far enough below for both the full-screen background and the mayor to leave the screen.
    static constexpr float MayorDownOffset = 2200;

    /// What the tutorial guides and waits for, built before it. Any of it may be missing.
    struct Scene {
        const TutorialContent* Content = nullptr;
        engine::Camera* MainCamera = nullptr;
        game::Fleet* Fleet = nullptr;
        TopPanelUI* TopPanel = nullptr;
        LevelProgressBarUI* LevelBar = nullptr;
        SoundToggle* MusicToggle = nullptr;
        DoubleIncomeRewardButton* BoostButton = nullptr;
        engine::Button* ShopButton = nullptr;
        TaskPanelUI* TaskPanel = nullptr;
        StationPanelUI* StationPanel = nullptr;
        UpgradesItemMenuUI* Shop = nullptr;
        VideoPanel* Videos = nullptr;
        WelcomeBackMenu* WelcomeBack = nullptr;
        /// In designer order: the first is the recycling station's zone, the second the police's.
        std::vector<Zone*> Zones;
    };

    struct Built {
        TutorialManager* Manager = nullptr;
        TutorialMayorPanelUI* Mayor = nullptr;
        ElementHighlightController* Highlight = nullptr;
    };

    static Built Build(engine::Application& app, const Scene& scene);
};

} // namespace civic::game
