/*
 * Computes a UI element's rectangle from its anchors, pivot and size delta, and keeps the
 * transform's local position equal to the anchored position plus a reference point in the parent's
 * rectangle. Sizes are worked out on demand up the parent chain, while positions are cached and
 * reconciled by SyncIn, which compares the transform with the placement last applied. Setters that
 * move the reference point sync first, then change their field, then reapply the position through
 * Reanchor. World and screen queries sync the whole chain before reading, since they depend on
 * every ancestor's placement.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

const RectTransform* ParentRect(const Transform& t) { return RectTransform::Of(t.Parent()); }

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

void SyncUpward(const RectTransform& rect)
{
    if (auto* parent = ParentRect(rect))
        SyncUpward(*parent);
    rect.SyncWithParent();
}

} // namespace

// The returned pointer aims into `storage`, so it is valid only as long as the caller's variable.
// Reading the parent's rectangle recurses upwards until a parent is not a RectTransform.
const engine::Rect* RectTransform::ParentRectInto(engine::Rect& storage) const
{
    auto* parent = ParentRect(*this);
    if (!parent)
        return nullptr;
    storage = parent->Rect();
    return &storage;
}

engine::Rect RectTransform::RectIn(const engine::Rect* parentRect) const
{
    Vec2 size = _sizeDelta;
    if (parentRect)
        size += Mul(parentRect->Size(), _anchorMax - _anchorMin);
    else if (auto* canvas = GetGameObject().GetComponent<Canvas>()) { // cheap: Canvas owns a pass kind
        // Every size in a canvas derives from the canvas's own, which follows the output.
        canvas->Refresh();
        // Read again because the refresh may have changed this element's own size delta.
        size = _sizeDelta;
    }
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

engine::Rect RectTransform::Rect() const
{
    engine::Rect storage;
    return RectIn(ParentRectInto(storage));
}

Vec2 RectTransform::AnchorReference(const engine::Rect* parentRect) const
{
    if (!parentRect)
        return {};
    // For stretched anchors the pivot picks the point between them. In a parent spanning -100 to
    // 100, anchors 0 and 1 with pivot 0.25 give -100 + 200 * 0.25 = -50.
    Vec2 at = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return {parentRect->x + parentRect->width * at.x, parentRect->y + parentRect->height * at.y};
}

void RectTransform::SyncIn(const engine::Rect* parentRect) const
{
    Vec2 reference = AnchorReference(parentRect);
    Vec3 local = LocalPosition();
    if (local.XY() != _appliedLocal) {
        // Moved through the Transform since the last sync: the move wins, even if the parent's
        // rectangle changed too (a tween's absolute target must land where it says).
        _anchoredPosition = local.XY() - reference;
        _appliedLocal = local.XY();
        _appliedReference = reference;
        return;
    }
    if (reference == _appliedReference)
        return;
    // If a parent with a centred pivot grows from 200 to 300 wide, an element anchored at its
    // right edge sees the reference go from 100 to 150; at anchored x -10 its local x goes from 90
    // to 140.
    Vec2 wanted = _anchoredPosition + reference;
    // Logically const: the cached placement follows the parent; the object itself is never const.
    const_cast<RectTransform*>(this)->SetLocalPosition({wanted, local.z});
    _appliedLocal = wanted;
    _appliedReference = reference;
}

void RectTransform::SyncWithParent() const
{
    engine::Rect storage;
    SyncIn(ParentRectInto(storage));
}

void RectTransform::SyncChain() const
{
    // The canvas comes first, because the sizes below it derive from its own.
    if (auto* canvas = RootCanvas())
        canvas->Refresh();
    SyncUpward(*this);
}

// Overwrites the local x and y without looking for a direct move, so callers that must keep such a
// move sync beforehand. Recording the placement stops the next sync from taking this write for a
// move.
void RectTransform::Reanchor()
{
    engine::Rect storage;
    Vec2 reference = AnchorReference(ParentRectInto(storage));
    Vec2 wanted = _anchoredPosition + reference;
    SetLocalPosition({wanted, LocalPosition().z});
    _appliedLocal = wanted;
    _appliedReference = reference;
}

Vec2 RectTransform::AnchoredPosition() const
{
    SyncWithParent();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position)
{
    _anchoredPosition = position;
    Reanchor();
}

void RectTransform::SetAnchorMin(Vec2 anchor) { SetAnchors(anchor, _anchorMax); }

void RectTransform::SetAnchorMax(Vec2 anchor) { SetAnchors(_anchorMin, anchor); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max)
{
    // Takes in a pending direct move while the old anchors still define the reference; Reanchor
    // would otherwise discard it.
    SyncWithParent();
    // The rectangle may change with the anchors even where the position stays.
    if (!SameBits(min, _anchorMin) || !SameBits(max, _anchorMax))
        MarkLayoutChanged();
    _anchorMin = min;
    _anchorMax = max;
    Reanchor();
}

void RectTransform::SetPivot(Vec2 pivot)
{
    SyncWithParent();
    if (!SameBits(pivot, _pivot))
        MarkLayoutChanged();
    _pivot = pivot;
    Reanchor();
}

// The reference point does not depend on the element's own size, so the position needs no
// reapplying: the rectangle grows or shrinks around its pivot.
void RectTransform::SetSizeDelta(Vec2 sizeDelta)
{
    if (SameBits(sizeDelta, _sizeDelta))
        return;
    _sizeDelta = sizeDelta;
    MarkLayoutChanged();
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(_sizeDelta, _pivot); }

Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + Mul(_sizeDelta, Vec2{1, 1} - _pivot); }

void RectTransform::SetOffsetMin(Vec2 offset)
{
    // Moving the lower-left corner must leave the upper-right one in place, so the pivot shifts by
    // its share of the change. With size 100, pivot 0.5 and position 0, raising the offset from
    // -50 to -30 gives size 80 and position 10, and the other corner stays at 50.
    Vec2 change = offset - OffsetMin();
    _sizeDelta -= change;
    MarkLayoutChanged();
    SetAnchoredPosition(AnchoredPosition() + Mul(change, Vec2{1, 1} - _pivot));
}

void RectTransform::SetOffsetMax(Vec2 offset)
{
    Vec2 change = offset - OffsetMax();
    _sizeDelta += change;
    MarkLayoutChanged();
    SetAnchoredPosition(AnchoredPosition() + Mul(change, _pivot));
}

// Solves the size formula of RectIn for the size delta: 150 wanted in a parent of 200 with an
// anchor span of 0.5 leaves 50. Without a parent rectangle the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Vec2 parentSize = ParentRect(*this) ? ParentRect(*this)->Rect().Size() : Vec2{};
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    MarkLayoutChanged();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const
{
    SyncChain();
    engine::Rect r = Rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

engine::Rect RectTransform::CanvasRect() const
{
    auto corners = WorldCorners();
    Canvas* canvas = RootCanvas();
    auto toCanvas = [&](Vec3 world) {
        return canvas ? canvas->GetTransform().InverseTransformPoint(world).XY() : world.XY();
    };
    // All four corners are needed, as a turned element's extremes can lie at any of them: a square
    // of side 100 turned by 45 degrees has bounds about 141 wide.
    Vec2 lo = toCanvas(corners[0]), hi = lo;
    for (size_t i = 1; i < corners.size(); ++i) {
        Vec2 p = toCanvas(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* RectTransform::RootCanvas() const
{
    Canvas* found = nullptr;
    // Keeps climbing after a match, so the last canvas found, the outermost, wins over nested
    // ones.
    for (const Transform* t = this; t; t = t->Parent())
        if (auto* canvas = t->GetGameObject().GetComponent<Canvas>())
            found = canvas;
    return found;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint)
{
    rect.SyncChain();
    Vec3 scale = rect.LossyScale();
    // A scale of zero cannot be inverted; `localPoint` is left untouched in that case.
    if (scale.x == 0 || scale.y == 0)
        return false;
    Canvas* canvas = rect.RootCanvas();
    // Without a canvas the screen point is taken as world coordinates unchanged.
    Vec3 world = canvas ? canvas->ScreenToWorldPoint(screenPoint) : Vec3{screenPoint};
    localPoint = rect.InverseTransformPoint(world).XY();
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint)
{
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.Rect().Contains(local);
}

} // namespace civic::engine
