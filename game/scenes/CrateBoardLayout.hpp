#pragma once

#include "engine/Math.hpp"

#include <functional>
#include <vector>

namespace civic::engine {
class Application;
class GameObject;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class ElementHighlightController;
class HiddenObjectsEvent;
class NewHOChestButton;
class NewHo;
struct CrateBoardDesign;
struct HiddenObjectsDesign;

/// The crate board's scene data: on the map, beside the city, the yard with its row of crates, its
/// spawn points and the tutorial's pointing hand; on a canvas of its own, the board's screen (the way
/// back, the cash, the row of crate marks over the progress bar, the list of the open crate's kinds,
/// the hint and magnet buttons, the flights and the coin spray of a cleared crate); and on the HUD's
/// canvas the chest button that fills from won hidden-objects events (under the cash-for-trash
/// button), whose lesson frames it with the tutorial's highlight the first time.
class CrateBoardLayout {
public:
    static constexpr int ScreenCanvasOrder = 21;
    static constexpr engine::Vec2 ButtonSize{150, 150};
    /// From the upper-left corner: under the cash-for-trash button.
    static constexpr engine::Vec2 ButtonPosition{30, -640};
    static constexpr int RewardCoins = 10;

    struct Links {
        /// Hidden while the board is open.
        std::vector<engine::GameObject*> Canvases;
        std::function<void()> RestoreCityCamera;
        std::function<bool()> PopUpsClosed;
        /// The tutorial's highlight, which the chest's lesson frames the button with.
        ElementHighlightController* Highlight = nullptr;
    };

    struct Built {
        NewHo* Board = nullptr;
        NewHOChestButton* Button = nullptr;
    };

    /// Builds the board over `design`, its templates the event's kinds, and its chest button under
    /// `buttons` (a rectangle over the HUD's canvas, below the event's full-screen panels); tells the
    /// event the button (shown once its guided first run is passed).
    static Built Build(engine::Application& app, engine::RectTransform& buttons, const CrateBoardDesign& design,
                       const HiddenObjectsDesign& hidden, HiddenObjectsEvent& event, Links links);
};

} // namespace civic::game
