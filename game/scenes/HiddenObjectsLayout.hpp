#pragma once

#include "engine/Math.hpp"

#include <functional>

namespace civic::engine {
class Application;
class GameObject;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

class ElementHighlightController;
class GameplayUI;
class HiddenObjectsEvent;
struct HiddenObjectsDesign;
struct MediaContent;

/// The hidden-objects event's scene data on the gameplay canvas (reference units of the 1080×1920
/// canvas), built over whatever the canvas holds already: the header under the level bar (the kind's picture, "found/to find", the seconds left and the time
/// bar), the hint and magnet buttons at the bottom with their counts and their watch-a-video
/// variants ("ho_booster_reward"), the pool of flying icons and the magnet, the start animation
/// of each kind, the win and lose panels ("ho_failed" behind the more-time control); and the lesson's
/// start button on a canvas of its own over the tutorial's, whose highlight the lesson shares. On the map: one template per kind (its picture with a touch area a little larger
/// and a pulsing hint ring), placed by the event at the zones' hiding places.
class HiddenObjectsLayout {
public:
    /// World units of a hidden object's picture and of its touch area.
    static constexpr engine::Vec2 ObjectSize{0.65f, 0.65f};
    static constexpr engine::Vec2 TouchSize{0.95f, 0.95f};
    static constexpr engine::Vec2 BoosterSize{170, 170};
    /// The hint and magnet buttons, from the bottom centre of the canvas.
    static constexpr engine::Vec2 HintPosition{-110, 140};
    static constexpr engine::Vec2 MagnetPosition{110, 140};
    /// Flying icons in the pool: a magnet takes three, claims fly about 1.3 s each.
    static constexpr int ClaimItems = 8;

    /// What the rest of the scene hands over.
    struct Links {
        /// Revealed once the hidden-objects tutorial is passed.
        engine::GameObject* TrashCashButton = nullptr;
        engine::GameObject* NewHOChestButton = nullptr;
        /// Its pop-ups close as the lesson begins.
        game::GameplayUI* HudRoot = nullptr;
        /// The tutorial's highlight, which the lesson frames its steps with.
        ElementHighlightController* Highlight = nullptr;
        /// Whether no pop-up covers the map.
        std::function<bool()> PopUpsClosed;
    };

    /// Builds the event under `hudCanvas`, every element wired, from the design and the event's
    /// sounds in `media`; returns the event.
    static HiddenObjectsEvent& Build(engine::Application& app, engine::RectTransform& hudCanvas,
                                     const HiddenObjectsDesign& design, const MediaContent& media, Links links);
};

} // namespace civic::game
