#include "engine/ui/UiPassFrame.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace civic::engine {

UiPassFrame UiPassFrame::AboveOf(const Transform& node)
{
    UiPassFrame frame;
    const Transform* parent = node.Parent();
    if (!parent)
        return frame;
    if (auto* rect = RectTransform::Of(parent)) {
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
    return frame;
}

bool UiPassFrame::Enter(Transform& node, RectTransform*& rect, UiPassFrame& below) const
{
    GameObject& object = node.GetGameObject();
    if (!object.ActiveSelf())
        return false;
    rect = RectTransform::Of(&node);
    if (rect)
        rect->SyncIn(AreaOrNull());
    below = Below(node, rect);
    object.ForEachOfKind<CanvasGroup>([&](const CanvasGroup& group) {
        if (group.Enabled())
            below.Groups = group.Apply(below.Groups);
    });
    return true;
}

} // namespace civic::engine
