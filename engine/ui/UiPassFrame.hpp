#pragma once

#include "engine/Math.hpp"
#include "engine/ui/Affine2D.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace civic::engine {

class RectTransform;
class Transform;

/// What a pass over a UI tree (layout, drawing, hit testing) carries from a node to its children,
/// so that no element walks up its chain: the node's rectangle, its world mapping and turn, and
/// the canvas-group state so far.
struct UiPassFrame {
    bool HasArea = false; ///< the node is a RectTransform
    Rect Area;            ///< its local rectangle
    Affine2D World;
    float Rotation = 0; ///< summed z turns, degrees
    CanvasGroupState Groups;
    bool HasClip = false; ///< a RectMask on or above the node cuts it
    Rect Clip;            ///< that cut: world units, axis-aligned

    const Rect* AreaOrNull() const { return HasArea ? &Area : nullptr; }
    /// Whether a world point lies where the node may draw and be hit.
    bool InsideClip(Vec2 world) const { return !HasClip || Clip.Contains(world); }

    /// What `node`'s parent hands down, worked out once by walking up. Masks above are not
    /// gathered: the passes that honour them start at a root canvas.
    static UiPassFrame AboveOf(const Transform& node);
    /// What `node` hands to its children. `rect` is the node as a RectTransform (or null), already
    /// brought in step with this frame's area; the groups and masks are left for the pass to apply.
    UiPassFrame Below(const Transform& node, const RectTransform* rect) const;
    /// Steps into `node` for a pass that honours canvas groups and masks (drawing, hit testing):
    /// false for an inactive node; otherwise `rect` is the node as a RectTransform (brought in step
    /// with this frame's area) or null, and `below` is what it hands down, its own groups and mask
    /// applied.
    bool Enter(Transform& node, RectTransform*& rect, UiPassFrame& below) const;
};

} // namespace civic::engine
