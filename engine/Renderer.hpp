#pragma once

#include "engine/Math.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace civic::engine {

/// How an image is cut by its fill amount (progress bars, countdown rings).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct FillSpec {
    FillMethod Method = FillMethod::None;
    float Amount = 1;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
    /// top. Radial360: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int Origin = 0;
    bool Clockwise = true;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float Size = 32; ///< pixel height of the font
    Color Tint = Color::White();
    HorizontalAlign Horizontal = HorizontalAlign::Center;
    VerticalAlign Vertical = VerticalAlign::Middle;
    bool Bold = false;
    bool Wrap = false;
};

/// What a platform draws with. Rectangles are in output pixels with the origin at the top-left
/// corner, y down (the screen's convention is bottom-left; the UI and world renderers convert).
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual Vec2 OutputSize() const = 0;
    virtual void Clear(Color color) = 0;
    virtual void FillRect(const Rect& pixels, Color color) = 0;
    /// Draws a sprite from the art folder by name (without extension) rotated by `rotationDegrees`
    /// (counter-clockwise) about the rectangle's centre. An empty or unknown name draws a tinted
    /// rectangle so missing art stays visible.
    virtual void DrawImage(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill,
                           float rotationDegrees) = 0;
    /// DrawImage without a fill, mirrored inside its rectangle (about its own axes, before the
    /// turn): world sprites that face the other way. A backend that cannot mirror draws it unmirrored.
    virtual void DrawImageFlipped(std::string_view sprite, const Rect& pixels, Color tint, float rotationDegrees,
                                  bool /*flipX*/, bool /*flipY*/)
    {
        DrawImage(sprite, pixels, tint, FillSpec{}, rotationDegrees);
    }
    virtual void DrawText(std::string_view utf8, const Rect& pixels, const TextStyle& style) = 0;
    virtual Vec2 MeasureText(std::string_view utf8, float size, bool bold) = 0;
    /// Later draws show only inside `pixels` (output pixels, like every rectangle here) until the
    /// clip changes; none draws on the whole output again. Clear removes it: every frame starts
    /// unclipped.
    virtual void SetClipRect(const std::optional<Rect>& pixels) = 0;
    /// Number of draw calls made since the last Clear (for tests and benchmarks).
    virtual int DrawCount() const = 0;
};

} // namespace civic::engine
