#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace civic::engine {

class Canvas;
class RectTransform;
class Renderer;

/// Where and how one graphic is drawn this frame, worked out by the UI renderer.
struct GraphicDrawArgs {
    /// Output pixels, top-left origin, y down, before rotation.
    Rect Pixels;
    /// Degrees counter-clockwise about the centre of Pixels.
    float Rotation = 0;
    /// The graphic's colour times its transition tint, with the canvas-group alpha applied.
    Color Tint;
    /// Output pixels per local unit of the graphic (font sizes scale by it).
    float PixelsPerUnit = 1;
};

/// Something a canvas draws and the event system can hit: an element with a colour. Its
/// rectangle is its object's RectTransform; a graphic on a plain Transform is neither drawn nor
/// hit. Where a property's name is also a type's name (Color), the getter is spelled Get….
class Graphic : public Component {
public:
    using KindOwner = Graphic;
    static constexpr std::uint32_t Kind = PassKind::Graphic;

    Graphic() : Component(Kind) {}

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    /// Whether pointer hits stop at this graphic (off for decorations that must let touches through).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    /// A multiplier on the colour owned by a Selectable's transition, so that tinting a pressed
    /// button never loses the colour the game set.
    Color TransitionTint() const { return _transitionTint; }
    void SetTransitionTint(Color tint) { _transitionTint = tint; }

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    /// Issues the draw calls; `args.Tint` is the colour to use (alpha already > 0).
    virtual void Draw(Renderer& renderer, const GraphicDrawArgs& args) const = 0;

protected:
    /// A selectable on the object that found no graphic to tint yet takes this one.
    void OnEnable() override;

private:
    Color _color = Color::White();
    Color _transitionTint = Color::White();
    bool _raycastTarget = true;
};

} // namespace civic::engine
