#pragma once

#include <string_view>

namespace civic::engine {
class RectTransform;
}

namespace civic::game {

class StationPanelUI;

/// The station panel's scene data: a phone pop-up card (reference units of the 1080×1920 canvas)
/// with the fraction's name on top, a close button, the section of a station not yet bought (the
/// fraction's icon and the buy button carrying the price) and the section of a bought one (level,
/// star row, bar towards the next star, the revenue per job and the recycle time, each named and
/// followed by its value after the upgrade, the level of the next star over its reward icons, the
/// upgrade button carrying its word and the price, or the maximum-level note), and a column for the
/// floating texts of rewards just earned. The panel starts hidden.
class StationPanelLayout {
public:
    static constexpr std::string_view FilledStarSprite = "icon_star";
    static constexpr std::string_view EmptyStarSprite = "icon_star_empty";
    static constexpr std::string_view MaxLevelNote = "Max level";
    static constexpr std::string_view BuyWord = "Buy";
    static constexpr std::string_view UpgradeWord = "Upgrade";
    static constexpr std::string_view RevenueLabel = "Per job";
    static constexpr std::string_view RecycleTimeLabel = "Time per job";

    /// Builds the panel under `canvas` and returns its component, every element wired.
    static StationPanelUI& Build(engine::RectTransform& canvas);
};

} // namespace civic::game
