#include "engine/ui/LayoutRebuilder.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace civic::engine {
namespace {

/// The rectangle `rect` hands to its children, or null for a plain transform.
const Rect* AreaOf(const RectTransform* rect, const Rect* parentArea, Rect& storage)
{
    if (!rect)
        return nullptr;
    storage = rect->RectIn(parentArea);
    return &storage;
}

void Rebuild(Transform& node, const Rect* parentArea)
{
    GameObject& object = node.GetGameObject();
    if (!object.ActiveSelf())
        return;
    auto* rect = RectTransform::Of(&node);
    if (rect)
        rect->SyncIn(parentArea);
    if (object.HasKinds(LayoutGroup::Kind))
        for (size_t i = 0; i < object.Components().size(); ++i)
            if (Component* c = object.Components()[i].get(); c->Kinds() & LayoutGroup::Kind)
                if (auto* group = static_cast<LayoutGroup*>(c); group->Enabled())
                    group->SetLayout();
    // After the group ran: it may have resized this node's children, never the node itself.
    Rect area;
    const Rect* below = AreaOf(rect, parentArea, area);
    for (auto* child : node.Children())
        Rebuild(*child, below);
    // Last: the work above marks what it moves, and those marks are done with now.
    node.ClearLayoutFlags();
}

void RebuildMarked(Transform& node, const Rect* parentArea)
{
    GameObject& object = node.GetGameObject();
    // Its marks stay: activating it marks it again, and the pass then starts here.
    if (!object.ActiveSelf())
        return;
    const auto flags = node.LayoutFlags();
    // A change of the node's own inputs reaches every descendant (their rectangles derive from
    // its own), and a change among the children reaches a layout group's whole row.
    if ((flags & Transform::LayoutSelf)
        || ((flags & Transform::LayoutChildren) && object.HasKinds(LayoutGroup::Kind))) {
        Rebuild(node, parentArea);
        return;
    }
    // Nothing of its own changed, nor its parent's rectangle: it is in step already.
    Rect area;
    const Rect* below = AreaOf(RectTransform::Of(&node), parentArea, area);
    for (auto* child : node.Children())
        if (child->LayoutFlags() & Transform::LayoutBelow)
            RebuildMarked(*child, below);
    node.ClearLayoutFlags();
}

const Rect* ParentAreaOf(const RectTransform& root, Rect& storage)
{
    const RectTransform* parent = RectTransform::Of(root.Parent());
    if (!parent)
        return nullptr;
    storage = parent->Rect();
    return &storage;
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
    if (!root.GetGameObject().ActiveInHierarchy())
        return;
    root.SyncChain();
    Rect storage;
    Rebuild(root, ParentAreaOf(root, storage));
}

void LayoutRebuilder::RebuildChanged(RectTransform& root)
{
    if (!(root.LayoutFlags() & Transform::LayoutBelow) || !root.GetGameObject().ActiveInHierarchy())
        return;
    root.SyncChain();
    Rect storage;
    RebuildMarked(root, ParentAreaOf(root, storage));
}

} // namespace civic::engine
