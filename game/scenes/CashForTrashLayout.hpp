#pragma once

#include "engine/Math.hpp"

namespace civic::engine {
class Application;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class UITrashCash;
class UITrashCashButton;
struct CashForTrashDesign;

/// Cash for trash's scene data on the gameplay canvas (reference units of the 1080×1920 canvas): the
/// HUD button on the left under the music switch, with its cooldown on a pill, and the full-screen
/// panel: the picks left, the three pots with their icons (where won icons fly), the row of items,
/// and the result screen (won: claim, or double after the video "cash_for_trash_reward"; failed:
/// continue for gems, or give up).
class CashForTrashLayout {
public:
    static constexpr engine::Vec2 ButtonPosition{30, -420};
    static constexpr engine::Vec2 ButtonSize{150, 150};
    static constexpr engine::Vec2 ItemSize{210, 210};

    struct Built {
        UITrashCash* Panel = nullptr;
        UITrashCashButton* Button = nullptr;
    };

    /// Builds the button under `buttons` (a rectangle over the whole canvas, below the full-screen
    /// panels of the other mini-games) and the panel under `hudCanvas`, every element wired, from the
    /// design.
    static Built Build(engine::Application& app, engine::RectTransform& hudCanvas, engine::RectTransform& buttons,
                       const CashForTrashDesign& design);
};

} // namespace civic::game
