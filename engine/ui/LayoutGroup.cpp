#include "engine/ui/LayoutGroup.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

RectTransform* LaidOutChild(Transform* child)
{
    if (!child->GetGameObject().ActiveSelf())
        return nullptr;
    return RectTransform::Of(child);
}

} // namespace

void LayoutGroup::SetPadding(const engine::Padding& padding)
{
    _padding = padding;
    GetTransform().MarkLayoutChanged();
}

void LayoutGroup::SetSpacing(float spacing)
{
    _spacing = spacing;
    GetTransform().MarkLayoutChanged();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment)
{
    _childAlignment = alignment;
    GetTransform().MarkLayoutChanged();
}

void LayoutGroup::SetChildControlWidth(bool control)
{
    _childControlWidth = control;
    GetTransform().MarkLayoutChanged();
}

void LayoutGroup::SetChildControlHeight(bool control)
{
    _childControlHeight = control;
    GetTransform().MarkLayoutChanged();
}

void LayoutGroup::OnEnable() { GetTransform().MarkLayoutChanged(); }
void LayoutGroup::OnDisable() { GetTransform().MarkLayoutChanged(); }

void LayoutGroup::LayoutAlong(bool vertical)
{
    auto* rect = GetGameObject().GetTransformAs<RectTransform>();
    if (!rect)
        return;
    const engine::Rect area = rect->Rect();
    const float innerWidth = area.width - _padding.Left - _padding.Right;
    const float innerHeight = area.height - _padding.Top - _padding.Bottom;
    const float innerMain = vertical ? innerHeight : innerWidth;
    const float innerCross = vertical ? innerWidth : innerHeight;
    const bool controlMain = vertical ? _childControlHeight : _childControlWidth;
    const bool controlCross = vertical ? _childControlWidth : _childControlHeight;
    auto mainOf = [&](Vec2 v) { return vertical ? v.y : v.x; };
    auto crossOf = [&](Vec2 v) { return vertical ? v.x : v.y; };

    int count = 0;
    float childrenLength = 0;
    for (auto* child : rect->Children()) {
        if (auto* laidOut = LaidOutChild(child)) {
            ++count;
            childrenLength += mainOf(laidOut->Rect().Size());
        }
    }
    if (count == 0)
        return;
    const float gaps = _spacing * static_cast<float>(count - 1);
    const float shared = std::max(0.0f, (innerMain - gaps) / static_cast<float>(count));
    const float total = (controlMain ? shared * static_cast<float>(count) : childrenLength) + gaps;
    const float alignMain = vertical ? VerticalFractionFromTop(_childAlignment) : HorizontalFraction(_childAlignment);
    const float alignCross = vertical ? HorizontalFraction(_childAlignment) : VerticalFractionFromTop(_childAlignment);

    float cursor = (vertical ? _padding.Top : _padding.Left) + (innerMain - total) * alignMain;
    for (auto* child : rect->Children()) {
        auto* laidOut = LaidOutChild(child);
        if (!laidOut)
            continue;
        const Vec2 size = laidOut->Rect().Size();
        const float mainSize = controlMain ? shared : mainOf(size);
        const float crossSize = controlCross ? std::max(0.0f, innerCross) : crossOf(size);
        const float crossOffset = (vertical ? _padding.Left : _padding.Top) + (innerCross - crossSize) * alignCross;
        const float fromLeft = vertical ? crossOffset : cursor;
        const float fromTop = vertical ? cursor : crossOffset;
        const Vec2 childSize = vertical ? Vec2{crossSize, mainSize} : Vec2{mainSize, crossSize};

        const Vec2 topLeft{0, 1};
        if (laidOut->AnchorMin() != topLeft || laidOut->AnchorMax() != topLeft)
            laidOut->SetAnchors(topLeft, topLeft);
        laidOut->SetSizeDelta(childSize);
        const Vec2 pivot = laidOut->Pivot();
        laidOut->SetAnchoredPosition({fromLeft + pivot.x * childSize.x, -(fromTop + (1 - pivot.y) * childSize.y)});
        cursor += mainSize + _spacing;
    }
}

} // namespace civic::engine
