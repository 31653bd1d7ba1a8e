#pragma once

#include "engine/Component.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace civic::engine {

class RectTransform;

/// Space kept free inside a layout group's rectangle, in local units.
struct Padding {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

/// Places the active children of its object in a row or a column. Children are pinned to the
/// group's top-left corner (their anchors are set to it) and placed in sibling order with
/// `Spacing` between them; the whole row or column sits inside the padded rectangle according to
/// the child alignment, and so does each child across the row. With control of a child size on,
/// the group sets it: along the row the children share the free length equally, across it they
/// take the full padded breadth; otherwise each child keeps its size.
///
/// Layout runs before every draw where something it reads changed, and at once through
/// LayoutRebuilder::ForceRebuildLayoutImmediate.
class LayoutGroup : public Component {
public:
    using KindOwner = LayoutGroup;
    static constexpr std::uint32_t Kind = PassKind::LayoutGroup;

    LayoutGroup() : Component(Kind) {}

    const engine::Padding& GetPadding() const { return _padding; }
    void SetPadding(const engine::Padding& padding);
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control);
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool control);

    /// Positions (and, where controlled, sizes) the children now.
    virtual void SetLayout() = 0;
    /// A column (children top to bottom) rather than a row.
    virtual bool IsColumn() const = 0;

protected:
    /// The children's places change with the group: the layout pass redoes them.
    void OnEnable() override;
    void OnDisable() override;
    /// Lays the children out along x (a row) or along y from the top (a column).
    void LayoutAlong(bool vertical);

private:
    engine::Padding _padding;
    float _spacing = 0;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
};

} // namespace civic::engine
