#pragma once

#include "engine/Math.hpp"

#include <memory>
#include <string_view>

namespace civic::engine {
class Application;
class GameObject;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class AbilityDescriptionConfig;
class UIVaultsPanel;

/// The vaults' scene data (reference units of the 1080×1920 canvas): the HUD button (a safe, left
/// of the screen above the book's button) with its alert, and the pop-up on a canvas of its own: a
/// card with one row per card type, each with the card's picture on its background, its level, its
/// ability's description and its value now and at the next level, and the buy button with its gem
/// price.
class VaultsLayout {
public:
    static constexpr int CanvasOrder = 24;
    static constexpr std::string_view Title = "Vaults";
    static constexpr engine::Vec2 ButtonSize{140, 140};
    /// From the upper-left corner: on the line of the music and settings buttons, right of the book's,
    /// where it adds nothing to the HUD an open station panel must stay clear of.
    static constexpr engine::Vec2 ButtonPosition{510, -256};
    static constexpr std::string_view LockedBackground = "vault_card_locked";
    static constexpr std::string_view UnlockedBackground = "vault_card";

    struct Built {
        UIVaultsPanel* Panel = nullptr;
        /// The HUD button.
        engine::GameObject* Button = nullptr;
    };

    /// One row per card of `cards`; the panel fills them from the inventory.
    static Built Build(engine::Application& app, engine::RectTransform& hudCanvas, int cards,
                                std::shared_ptr<const AbilityDescriptionConfig> descriptions);
};

} // namespace civic::game
