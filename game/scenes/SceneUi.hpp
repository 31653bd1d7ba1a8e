#pragma once

#include "engine/Math.hpp"

#include <string>

namespace civic::engine {
class Application;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace civic::engine

namespace civic::game {

/// The few shapes the code-built scenes are made of, placed on a 1080×1920 portrait canvas. Every
/// element is placed by its anchors (fractions of the parent) and an offset and size in reference
/// units, the way the scene data of a designed scene would give them.
class SceneUi {
public:
    /// A root object with a canvas that scales the reference resolution to the window.
    static engine::GameObject& Canvas(engine::Application& app, std::string name, int sortingOrder = 0);
    /// A flat rectangle stretched between the anchors, inset by `inset` reference units on each side.
    static engine::Image& Panel(engine::Transform& parent, std::string name, engine::Color color,
                                engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1}, float inset = 0);
    /// A flat rectangle of `size` whose pivot `pivot` sits at the anchor point plus `position`.
    static engine::Image& Box(engine::Transform& parent, std::string name, engine::Color color, engine::Vec2 anchor,
                              engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);
    /// How a label reads and where it sits: centred at the `Anchor` point (fractions of the parent)
    /// plus `Position`, `Size` big.
    struct LabelSettings {
        float FontSize = 0;
        engine::Color Color;
        engine::Vec2 Anchor{0.5f, 0.5f};
        engine::Vec2 Position;
        engine::Vec2 Size;
        bool Bold = false;
    };

    /// A wrapping line of text.
    static engine::Text& Label(engine::Transform& parent, std::string name, std::string text,
                               const LabelSettings& settings);
};

} // namespace civic::game
