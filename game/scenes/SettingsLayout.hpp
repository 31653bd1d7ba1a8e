#pragma once

#include <functional>
#include <string>
#include <vector>

namespace civic::engine {
class Application;
class Button;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class GameplayManager;
class SettingsPanel;
class SoundToggle;
class StatisticsPanel;
class StatisticsTracker;

/// The settings button on the HUD (beside the music switch, and shown whenever it is), and on a canvas
/// of its own above the HUD the settings panel, its import confirmation and the statistics panel, with
/// the statistics tracker. Both panels start hidden.
class SettingsLayout {
public:
    /// Above the HUD canvas and the welcome-back pop-up.
    static constexpr int CanvasSortingOrder = 35;
    static constexpr std::string_view ButtonLabel = "\u2699";

    struct Links {
        GameplayManager* Gameplay = nullptr;
        SoundToggle* MusicToggle = nullptr;
        std::vector<std::string> FractionNames;
        /// Starts the game again on replaced progress.
        std::function<void()> Restart;
        /// Shows the amounts already on screen again in the notation just chosen.
        std::function<void()> NotationChanged;
    };

    struct Built {
        engine::Button* Button = nullptr;
        SettingsPanel* Panel = nullptr;
        StatisticsPanel* Statistics = nullptr;
        StatisticsTracker* Tracker = nullptr;
    };

    static Built Build(engine::Application& app, engine::RectTransform& hudCanvas, Links links);
};

} // namespace civic::game
