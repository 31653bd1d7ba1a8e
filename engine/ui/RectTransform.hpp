#pragma once

#include "engine/Transform.hpp"

#include <array>

namespace civic::engine {

class Canvas;

/// A transform that also spans a rectangle, laid out against its parent's rectangle. Units are the
/// local units of the canvas it belongs to (reference units for a canvas's direct children).
///
/// Anchors are fractions of the parent's rectangle (equal min and max pin a point, different ones
/// stretch); the pivot is the fraction of the own rectangle that sits at the anchored position;
/// the size is the parent's size times the anchor span plus `SizeDelta`. A RectTransform whose
/// parent is not one (or that has no parent) lays out against an empty rectangle at the origin.
///
/// The Transform's local position is kept in step with the anchored position: moving the
/// transform directly (tweens, SetPosition) is read back as a new anchored position, and a change
/// of the parent's rectangle moves the element so that its anchored position stays. The UI passes
/// bring every element in step each frame; the queries below do it along the element's chain.
class RectTransform : public Transform {
public:
    using KindOwner = RectTransform;
    static constexpr std::uint32_t Kind = PassKind::RectTransform;

    enum class Axis { Horizontal, Vertical };

    RectTransform() : Transform(PassKind::Transform | Kind) {}
    /// `transform` as a RectTransform, or null (no dynamic_cast: the passes ask this of every node).
    static RectTransform* Of(Transform* transform)
    {
        return transform && (transform->Kinds() & Kind) ? static_cast<RectTransform*>(transform) : nullptr;
    }
    static const RectTransform* Of(const Transform* transform)
    {
        return transform && (transform->Kinds() & Kind) ? static_cast<const RectTransform*>(transform) : nullptr;
    }

    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 anchor);
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 anchor);
    /// Both anchors at once (a stretch or a pin), keeping the anchored position.
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta);
    /// The lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 offset);
    /// The upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 offset);

    /// The rectangle in local units, with the pivot at the origin.
    engine::Rect Rect() const;
    /// Makes the size along `axis` equal to `size` without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Corners in world units: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    /// The bounds of the rectangle in the root canvas's space (its centre is the origin, y up).
    engine::Rect CanvasRect() const;
    /// The outermost canvas above (or on) this element, or null.
    Canvas* RootCanvas() const;

    /// Whether a screen point (pixels, origin bottom-left) falls inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    /// The screen point in the rectangle's local units; false when the rectangle is collapsed to
    /// zero scale and no point maps onto it.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);

    /// Brings the local position in step with the anchored position against the parent's
    /// current rectangle. Needs no ancestor to be in step (sizes do not depend on positions).
    void SyncWithParent() const;
    /// Brings the root canvas and every RectTransform from it down to this one in step, so that
    /// world positions read right.
    void SyncChain() const;

    // For passes over a whole tree, which know each parent's rectangle already (null: the
    // parent is not a RectTransform) and so need not walk up the chain for every element.
    engine::Rect RectIn(const engine::Rect* parentRect) const;
    void SyncIn(const engine::Rect* parentRect) const;

private:
    const engine::Rect* ParentRectInto(engine::Rect& storage) const;
    Vec2 AnchorReference(const engine::Rect* parentRect) const;
    /// Re-applies the anchored position after the anchors or the pivot changed.
    void Reanchor();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    // The anchored position, and the placement the last sync read or wrote, by which a direct
    // move of the transform is told from a change of the parent's rectangle. Const queries
    // sync, hence mutable.
    mutable Vec2 _anchoredPosition{};
    mutable Vec2 _appliedLocal{};
    mutable Vec2 _appliedReference{};
};

} // namespace civic::engine
