#pragma once

#include "engine/Math.hpp"

namespace civic::engine {
class Application;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class DoubleIncomeRewardButton;

/// The income boost's scene data: the ad-boost manager, and on the HUD canvas a round button at the
/// right edge under the top bar and the level bar (reference units of the 1080×1920 canvas) with the
/// "x2" badge, a ring that empties with the boost's time left and the "mm:ss" countdown. Pressing it
/// plays the rewarded video "multiplier_timer_reward" when one can play.
class BoostButtonLayout {
public:
    static constexpr engine::Vec2 ButtonSize{170, 170};
    /// From the canvas's top-right corner to the button's: clear of the top bar and the level bar.
    static constexpr engine::Vec2 ButtonOffset{-24, -252};

    static DoubleIncomeRewardButton& Build(engine::Application& app, engine::RectTransform& hudCanvas);
};

} // namespace civic::game
