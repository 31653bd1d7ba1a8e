// The frame's layout pass redoes only the parts of a canvas whose inputs changed. Whatever is
// changed, a full pass right after it must find nothing left to do.
#include "engine/ui/LayoutRebuilder.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace civic::engine {
namespace {

using test::UiTest;

/// Every element's placement, bit for bit (read without bringing anything in step).
struct Placement {
    Vec3 Local;
    Rect Area;
    bool operator==(const Placement& o) const
    {
        return std::memcmp(&Local, &o.Local, sizeof Local) == 0 && std::memcmp(&Area, &o.Area, sizeof Area) == 0;
    }
};

class MarkedLayout : public UiTest {
protected:
    std::mt19937 rng{8128};
    Canvas& canvas = CreateCanvas(App(), "Canvas");
    std::vector<RectTransform*> nodes{canvas.GetRectTransform()};

    float Between(float low, float high) { return std::uniform_real_distribution(low, high)(rng); }
    int Pick(int count) { return std::uniform_int_distribution(0, count - 1)(rng); }
    RectTransform& AnyNode() { return *nodes[static_cast<std::size_t>(Pick(static_cast<int>(nodes.size())))]; }
    RectTransform& AnyBelowCanvas() { return *nodes[static_cast<std::size_t>(1 + Pick(static_cast<int>(nodes.size()) - 1))]; }

    void AddNode(RectTransform& parent)
    {
        auto& node = CreateRect(parent, "Node", {Between(10, 300), Between(10, 300)});
        if (Pick(3) == 0)
            node.SetAnchors({Between(0, 0.5f), Between(0, 0.5f)}, {Between(0.5f, 1), Between(0.5f, 1)});
        node.SetPivot({Between(0, 1), Between(0, 1)});
        node.SetAnchoredPosition({Between(-50, 50), Between(-50, 50)});
        if (Pick(4) == 0) {
            LayoutGroup& group = Pick(2) ? static_cast<LayoutGroup&>(node.GetGameObject().AddComponent<VerticalLayoutGroup>())
                                         : node.GetGameObject().AddComponent<HorizontalLayoutGroup>();
            group.SetSpacing(Between(0, 10));
            group.SetChildControlWidth(Pick(2) == 0);
        }
        nodes.push_back(&node);
    }

    void Mutate()
    {
        switch (Pick(9)) {
        case 0: AddNode(AnyNode()); break;
        case 1: AnyBelowCanvas().SetSizeDelta({Between(10, 300), Between(10, 300)}); break;
        case 2: AnyBelowCanvas().SetAnchors({Between(0, 0.5f), 0}, {Between(0.5f, 1), 1}); break;
        case 3: {
            GameObject& object = AnyBelowCanvas().GetGameObject();
            object.SetActive(!object.ActiveSelf());
            break;
        }
        case 4: AnyBelowCanvas().SetSiblingIndex(Pick(4)); break;
        case 5: AnyBelowCanvas().SetLocalPosition({Between(-100, 100), Between(-100, 100), 0}); break;
        case 6: {
            RectTransform& node = AnyBelowCanvas();
            RectTransform& parent = AnyNode();
            node.SetParent(&parent, Pick(2) == 0);
            break;
        }
        case 7:
            if (auto* group = AnyNode().GetGameObject().GetComponent<LayoutGroup>())
                group->SetPadding({Between(0, 20), Between(0, 20), Between(0, 20), Between(0, 20)});
            break;
        case 8: AnyBelowCanvas().SetPivot({Between(0, 1), Between(0, 1)}); break;
        }
    }

    std::vector<Placement> Placements() const
    {
        std::vector<Placement> out;
        for (const RectTransform* node : nodes)
            out.push_back({node->LocalPosition(), node->Rect()});
        return out;
    }
};

TEST_F(MarkedLayout, AFullPassAfterAnyFrameFindsNothingToChange)
{
    for (int i = 0; i < 40; ++i)
        AddNode(AnyNode());
    Frames(1);
    for (int frame = 0; frame < 150; ++frame) {
        const int changes = Pick(4);
        for (int k = 0; k < changes; ++k)
            Mutate();
        Frames(1);
        const auto afterFrame = Placements();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas.GetRectTransform());
        ASSERT_EQ(Placements(), afterFrame) << "frame " << frame;
    }
}

TEST_F(MarkedLayout, ResizingTheOutputLaysOutTheWholeCanvasAgain)
{
    auto& stretched = CreateRect(*canvas.GetRectTransform(), "Stretched");
    stretched.SetAnchors({0, 0}, {1, 1});
    stretched.SetSizeDelta({-40, -40});
    auto& pinned = CreateRect(stretched, "Pinned", {100, 100});
    pinned.SetAnchors({1, 1}, {1, 1});
    Frames(1);
    const Vec3 before = pinned.Position();
    Resize({540, 960});
    Frames(1);
    EXPECT_NE(pinned.Position(), before);
    const Vec3 after = pinned.Position();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas.GetRectTransform());
    EXPECT_EQ(pinned.Position(), after);
}

} // namespace
} // namespace civic::engine
