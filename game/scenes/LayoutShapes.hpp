#pragma once

#include "engine/Math.hpp"
#include "engine/ui/TextAnchor.hpp"

#include <string>

namespace civic::engine {
class Button;
class Component;
class Image;
class RectTransform;
class Text;
} // namespace civic::engine

namespace civic::game {

/// The shapes the code-built layouts put together their panels from. Unless pinned elsewhere, an
/// element sits with its centre at `position` from its parent's centre and is `size` big, both in
/// the parent's units. Pictures and labels let touches through; a layout that wants one to catch
/// them says so where it builds it.
class LayoutShapes {
public:
    /// `rect` with its centre at `position` from the parent's centre, `size` big.
    static engine::RectTransform& Centred(engine::RectTransform& rect, engine::Vec2 position, engine::Vec2 size);
    /// `rect` with its anchors and its pivot on `point` (fractions of the parent: {1, 0} is the
    /// lower-right corner), `position` away from it and `size` big.
    static engine::RectTransform& Pinned(engine::RectTransform& rect, engine::Vec2 point, engine::Vec2 position,
                                         engine::Vec2 size);
    /// The rectangle of the object a UI component sits on.
    static engine::RectTransform& RectOf(engine::Component& component);

    /// An empty element, centred: a container for others.
    static engine::RectTransform& Rect(engine::RectTransform& parent, std::string name, engine::Vec2 position,
                                       engine::Vec2 size);
    /// A rectangle tinted `color`, drawing `sprite` when one is named, centred.
    static engine::Image& Box(engine::RectTransform& parent, std::string name, engine::Color color,
                              engine::Vec2 position, engine::Vec2 size, std::string sprite = {});
    /// How a label reads and where it sits: centred at `Position`, `Size` big.
    struct LabelSettings {
        float FontSize = 0;
        engine::Color Color;
        engine::Vec2 Position;
        engine::Vec2 Size;
        bool Bold = true;
        engine::TextAnchor Alignment = engine::TextAnchor::MiddleCenter;
    };

    /// A line of text, centred.
    static engine::Text& Label(engine::RectTransform& parent, std::string name, std::string text,
                               const LabelSettings& settings);

    /// A button that shows `sprite` with its own label switched off, so that what is drawn on it is
    /// all there is to see; placed where the button factory puts it.
    static engine::Button& PictureButton(engine::RectTransform& parent, std::string name, std::string sprite,
                                         bool preserveAspect = false);
    /// The same button, centred.
    static engine::Button& PictureButton(engine::RectTransform& parent, std::string name, std::string sprite,
                                         engine::Vec2 position, engine::Vec2 size, bool preserveAspect = false);
    /// A button whose own label reads `label`, bold, and lets touches through to the button; placed
    /// where the button factory puts it.
    static engine::Button& LabelledButton(engine::RectTransform& parent, std::string name, std::string label,
                                          float fontSize, engine::Color color);
};

} // namespace civic::game
