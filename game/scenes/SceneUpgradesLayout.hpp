#pragma once

#include "engine/Math.hpp"

#include <string_view>

namespace civic::engine {
class Application;
class GameObject;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class Chest;
class TopPanelUI;
class UISceneUpgrades;
struct SceneUpgradeBook;

/// The scene-upgrade book's scene data (reference units of the 1080×1920 canvas): its HUD button (an
/// open book, left of the screen above the tasks), the full-screen book on a canvas of its own (the
/// chapter's picture with every element and its star-priced buy button, the chapter's bar with the
/// chest-claim widget at its end, the unlock dialog and the final screen), and the chest pop-up on a
/// canvas over it. The book's stars counter is the top panel's scene-stars counter.
class SceneUpgradesLayout {
public:
    static constexpr int BookCanvasOrder = 22;
    static constexpr int ChestCanvasOrder = 26;
    static constexpr engine::Vec2 ButtonSize{140, 140};
    /// From the upper-left corner: on the line of the music and settings buttons, right of them.
    static constexpr engine::Vec2 ButtonPosition{350, -256};
    static constexpr std::string_view UnlockLabel = "Unlock";
    static constexpr std::string_view NewChapterLabel = "Next chapter";
    static constexpr std::string_view CollectLabel = "Collect";

    struct Built {
        UISceneUpgrades* Panel = nullptr;
        game::Chest* Chest = nullptr;
        /// The HUD button.
        engine::GameObject* Button = nullptr;
    };

    /// Builds the book over `book` with its button on `hudCanvas`; `topPanel` is hidden while the
    /// book is open and shows its stars in the book's own counter.
    static Built Build(engine::Application& app, engine::RectTransform& hudCanvas, const SceneUpgradeBook& book,
                       TopPanelUI* topPanel);
};

} // namespace civic::game
