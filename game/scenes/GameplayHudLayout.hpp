#pragma once

namespace civic::engine {
class RectTransform;
}

namespace civic::game {

class LevelProgressBarUI;
class SaveWarningUI;
class TopPanelUI;

/// The heads-up display's scene data on the gameplay canvas (reference units of the 1080×1920
/// canvas): a top bar with the cash, gems and stars counters, each an icon on a pill with the
/// amount beside it, and under it the city's level bar with its reward coins spread along it; at the
/// foot of the screen the line about saved progress, hidden while there is nothing to say.
class GameplayHudLayout {
public:
    /// Coins along the level bar.
    static constexpr int LevelBarCoins = 4;

    struct Built {
        TopPanelUI* TopPanel = nullptr;
        LevelProgressBarUI* LevelProgressBar = nullptr;
        SaveWarningUI* SaveWarning = nullptr;
        /// The cash counter's icon, where payouts' coins land.
        engine::RectTransform* CashIcon = nullptr;
    };

    /// Builds the bar and the level bar under `canvas`, every element wired.
    static Built Build(engine::RectTransform& canvas);
};

} // namespace civic::game
