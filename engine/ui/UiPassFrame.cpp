#include "engine/ui/UiPassFrame.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

/// The axis-aligned world box around `area` mapped through `world`.
Rect WorldBounds(const Rect& area, const Affine2D& world)
{
    const Vec2 corners[] = {world.Apply(area.Min()), world.Apply({area.x, area.y + area.height}), world.Apply(area.Max()),
                            world.Apply({area.x + area.width, area.y})};
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

/// The overlap of two boxes; empty (zero size, at the edge) when they do not meet.
Rect Overlap(const Rect& a, const Rect& b)
{
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::max(left, std::min(a.x + a.width, b.x + b.width));
    const float top = std::max(bottom, std::min(a.y + a.height, b.y + b.height));
    return {left, bottom, right - left, top - bottom};
}

} // namespace

UiPassFrame UiPassFrame::AboveOf(const Transform& node)
{
    UiPassFrame frame;
    const Transform* parent = node.Parent();
    if (!parent)
        return frame;
    if (auto* rect = dynamic_cast<const RectTransform*>(parent)) {
        frame.HasArea = true;
        frame.Area = rect->Rect();
    }
    frame.World = Affine2D::OfParent(node);
    frame.Rotation = parent->EulerAngles().z;
    frame.Groups = CanvasGroup::StateAt(parent->GetGameObject());
    return frame;
}

UiPassFrame UiPassFrame::Below(const Transform& node, const RectTransform* rect) const
{
    UiPassFrame frame;
    frame.HasArea = rect != nullptr;
    if (rect)
        frame.Area = rect->RectIn(AreaOrNull());
    frame.World = World.Then(node);
    frame.Rotation = Rotation + node.LocalEulerAngles().z;
    frame.Groups = Groups;
    frame.HasClip = HasClip;
    frame.Clip = Clip;
    return frame;
}

bool UiPassFrame::Enter(Transform& node, RectTransform*& rect, UiPassFrame& below) const
{
    GameObject& object = node.GetGameObject();
    if (!object.ActiveSelf())
        return false;
    rect = dynamic_cast<RectTransform*>(&node);
    if (rect)
        rect->SyncIn(AreaOrNull());
    below = Below(node, rect);
    for (auto& component : object.Components()) {
        if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->Enabled()) {
            below.Groups = group->Apply(below.Groups);
        } else if (auto* mask = dynamic_cast<const RectMask*>(component.get()); mask && mask->Enabled() && rect) {
            const Rect own = WorldBounds(below.Area, below.World);
            below.Clip = below.HasClip ? Overlap(below.Clip, own) : own;
            below.HasClip = true;
        }
    }
    return true;
}

} // namespace civic::engine
