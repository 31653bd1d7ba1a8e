#pragma once

#include "kit/pooling/InitialPoolDescription.hpp"

#include <string_view>

namespace civic::engine {
class Button;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class UpgradesItemMenuUI;

/// The upgrades shop's scene data on the HUD canvas (reference units of the 1080×1920 canvas): the
/// shop button in the bottom-right corner with its affordable-offer badge, and the shop pop-up over
/// a dimmed city: a header titled "Upgrades" with a close button, a scrolling column of offer cards
/// (icon, name, description, and a buy button with animated art carrying the price) cut to the
/// panel with a bar beside it that shows the place, the tutorial arrow over the first card's buy
/// button and the layer where the buy's cash burst plays. The pop-up starts hidden.
class UpgradesMenuLayout {
public:
    static constexpr std::string_view Title = "Upgrades";
    /// The buy button's animated art: skins "food" (affordable) and "warrior", clips "idle" and "press".
    static constexpr std::string_view BuyButtonSkeleton = "upgrade_buy_button";
    static constexpr int CashExplosionPoolSize = 2;

    struct Built {
        UpgradesItemMenuUI* Menu = nullptr;
        engine::Button* ShopButton = nullptr;
        /// The pool "CashExplosionAnimationOverlay" of copies of `cashExplosion`, waiting above the
        /// cards; the scene adds it to its pool manager's descriptions.
        kit::InitialPoolDescription CashExplosionPool;
    };

    /// Builds the button and the pop-up under `canvas` (the pop-up over everything built before it),
    /// every element wired, and registers the buy button's art once per application.
    static Built Build(engine::RectTransform& canvas, kit::PoolTemplate cashExplosion);
};

} // namespace civic::game
