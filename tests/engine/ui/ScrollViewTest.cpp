#include "engine/ui/ScrollView.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace civic::engine {
namespace {

using test::DrawCall;
using test::MoveTo;
using test::Press;
using test::Release;
using test::ScreenPointOf;
using test::Tap;
using test::UiTest;

constexpr Vec2 ViewSize{400, 500};
constexpr float RowHeight = 100;
/// The view sits in the middle of the 1080×1920 output, where one reference unit is one pixel:
/// in renderer pixels (y down) it spans this rectangle.
constexpr Rect ViewPixels{340, 710, 400, 500};
constexpr float ViewTop = 1210; ///< screen y (up) of its top edge

/// A list of `rows` buttons 100 units tall ("row0" at the top), each counting its clicks, in a
/// 400×500 scroll view in the middle of the canvas; a sprite drawn after it.
class ScrollList : public UiTest {
protected:
    void Build(int rows)
    {
        view = &CreateScrollView(root, "List", ViewSize);
        auto& column = view->Content()->GetGameObject().AddComponent<VerticalLayoutGroup>();
        column.SetChildAlignment(TextAnchor::UpperCenter);
        clicks.assign(static_cast<std::size_t>(rows), 0);
        for (int i = 0; i < rows; ++i) {
            Button& row = CreateButton(*view->Content(), "row" + std::to_string(i), "");
            row.GetGameObject().GetTransformAs<RectTransform>()->SetSizeDelta({ViewSize.x, RowHeight});
            row.GetComponent<Image>()->SetSprite("row" + std::to_string(i));
            row.OnClick().Add([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
            buttons.push_back(&row);
        }
        // Beside the view, clear of it.
        CreateImage(root, "after", Color::White(), "after").GetRectTransform()->SetAnchoredPosition({400, 0});
        Frames(1);
    }

    /// Where the middle of row `i` is on the screen while the content has moved `scrolled` up.
    static Vec2 RowPoint(int i, float scrolled = 0)
    {
        return {540, ViewTop - RowHeight / 2 - RowHeight * static_cast<float>(i) + scrolled};
    }
    /// The rows drawn this frame, top first.
    std::vector<std::string> DrawnRows()
    {
        std::vector<std::string> rows;
        for (const auto& call : Recorder().Calls())
            if (call.Name.rfind("row", 0) == 0)
                rows.push_back(call.Name);
        return rows;
    }
    float Scrolled() const { return view->ScrollPosition().y; }

    Canvas& canvas = CreateCanvas(App(), "Canvas");
    RectTransform& root = *canvas.GetRectTransform();
    ScrollView* view = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;
};

TEST_F(ScrollList, DrawsOnlyWhatIsInsideTheViewAndCutsItToTheView)
{
    Build(10);
    EXPECT_EQ(DrawnRows(), (std::vector<std::string>{"row0", "row1", "row2", "row3", "row4"}));
    for (const auto& call : Recorder().Calls())
        if (call.Name.rfind("row", 0) == 0) {
            ASSERT_TRUE(call.Clip) << call.Name;
            EXPECT_EQ(*call.Clip, ViewPixels) << call.Name;
        }
    ASSERT_TRUE(Recorder().Find("after"));
    EXPECT_FALSE(Recorder().Find("after")->Clip) << "what follows the view is drawn uncut";

    // Half a row in at the top and at the bottom: both drawn, each cut by the renderer.
    view->SetScrollPosition({0, 150});
    Frames(1);
    EXPECT_EQ(DrawnRows(), (std::vector<std::string>{"row1", "row2", "row3", "row4", "row5", "row6"}));
    const DrawCall* top = Recorder().Find("row1");
    ASSERT_TRUE(top);
    EXPECT_FLOAT_EQ(top->Pixels.y, ViewPixels.y - 50);
}

TEST_F(ScrollList, NestedMasksCutToTheirOverlap)
{
    Build(1);
    // A masked element reaching 100 units past the view's right edge, and a sprite inside it.
    RectTransform& inner = CreateRect(*buttons[0]->GetGameObject().GetTransformAs<RectTransform>(), "Inner", {400, 60});
    inner.SetAnchoredPosition({100, 0});
    inner.GetGameObject().AddComponent<RectMask>();
    CreateImage(inner, "inside", Color::White(), "inside");
    Frames(1);
    const DrawCall* inside = Recorder().Find("inside");
    ASSERT_TRUE(inside && inside->Clip);
    // Across: from the inner element's left edge (440) to the view's right edge (740).
    EXPECT_EQ(*inside->Clip, (Rect{440, 710 + 20, 300, 60}));
}

TEST_F(ScrollList, ATapReachesTheButtonUnderItOnlyInsideTheView)
{
    Build(10);
    // Behind the list and reaching below it, where row 6 lies cut away.
    Button& behind = CreateButton(root, "Behind", "");
    behind.GetGameObject().GetTransformAs<RectTransform>()->SetSizeDelta({400, 1200});
    behind.GetTransform().SetAsFirstSibling();
    int behindClicks = 0;
    behind.OnClick().Add([&] { ++behindClicks; });
    Frames(1);

    Tap(App(), RowPoint(2));
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(Scrolled(), 0) << "a tap does not scroll";

    Tap(App(), RowPoint(6));
    EXPECT_EQ(clicks[6], 0) << "row 6 is outside the view";
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(ScrollList, TheContentFollowsTheFingerAndTheDragTakesThePressOffTheButton)
{
    Build(10);
    const Vec2 from = RowPoint(2);
    Press(App(), from);
    for (int step = 1; step <= 4; ++step)
        MoveTo(App(), from + Vec2{0, 50.0f * static_cast<float>(step)});
    EXPECT_TRUE(view->IsDragging());
    EXPECT_FLOAT_EQ(Scrolled(), 200) << "the point pressed stays under the finger";
    EXPECT_FLOAT_EQ(ScreenPointOf(*buttons[2]->GetGameObject().GetTransformAs<RectTransform>()).y, from.y + 200);

    MoveTo(App(), from + Vec2{0, 150});
    EXPECT_FLOAT_EQ(Scrolled(), 150) << "and back down";
    Release(App(), from + Vec2{0, 150});
    EXPECT_EQ(clicks[2], 0);
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(ScrollList, BothEndsHoldAndTurningBackMovesAtOnce)
{
    Build(10); // 1000 units of rows in a 500-unit view
    EXPECT_FLOAT_EQ(view->MaxScrollPosition().y, 500);
    const Vec2 from = RowPoint(4);
    Press(App(), from);
    MoveTo(App(), from + Vec2{0, 300});
    MoveTo(App(), from + Vec2{0, 900});
    EXPECT_FLOAT_EQ(Scrolled(), 500);
    EXPECT_EQ(DrawnRows(), (std::vector<std::string>{"row5", "row6", "row7", "row8", "row9"}));
    MoveTo(App(), from + Vec2{0, 800});
    EXPECT_FLOAT_EQ(Scrolled(), 400) << "no dead travel back from the overshoot";
    MoveTo(App(), from + Vec2{0, -600});
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    Release(App(), from + Vec2{0, -600});
    Frames(30);
    EXPECT_FLOAT_EQ(Scrolled(), 0);
}

/// A finger that travels 240 units up over four frames and lifts.
void Flick(Application& app, Vec2 from)
{
    Press(app, from);
    for (int step = 1; step <= 4; ++step)
        MoveTo(app, from + Vec2{0, 60.0f * static_cast<float>(step)});
    Release(app, from + Vec2{0, 240});
}

TEST_F(ScrollList, AFlickGlidesOnSlowingDownUntilItStops)
{
    Build(40);
    Flick(App(), RowPoint(3));
    float last = Scrolled();
    float lastStep = 1e9f;
    int moving = 0;
    for (int frame = 0; frame < 600 && view->Velocity().y != 0; ++frame, ++moving) {
        Frames(1);
        const float step = Scrolled() - last;
        ASSERT_GT(step, 0) << "frame " << frame;
        ASSERT_LT(step, lastStep) << "frame " << frame;
        last = Scrolled();
        lastStep = step;
    }
    EXPECT_EQ(view->Velocity().y, 0) << "the glide ends";
    EXPECT_GT(moving, 60) << "it glides for a while";
    EXPECT_GT(Scrolled(), 600);
    EXPECT_LT(Scrolled(), view->MaxScrollPosition().y);
    Frames(10);
    EXPECT_FLOAT_EQ(Scrolled(), last);
}

TEST_F(ScrollList, AGlideStopsAtTheEnd)
{
    Build(8); // 300 units to go
    Flick(App(), RowPoint(3));
    Frames(120);
    EXPECT_FLOAT_EQ(Scrolled(), 300);
    EXPECT_EQ(view->Velocity().y, 0);
}

TEST_F(ScrollList, APressCatchesAGlideAndClicksNothing)
{
    Build(40);
    Flick(App(), RowPoint(3));
    Frames(5);
    ASSERT_GT(view->Velocity().y, ScrollView::CatchSpeed);
    Press(App(), {540, 960});
    const float caught = Scrolled();
    Frames(5);
    EXPECT_FLOAT_EQ(Scrolled(), caught) << "held still";
    Release(App(), {540, 960});
    for (int c : clicks)
        EXPECT_EQ(c, 0);

    // At rest, the same tap is a press of the button under it.
    Tap(App(), {540, 960});
    int total = 0;
    for (int c : clicks)
        total += c;
    EXPECT_EQ(total, 1);
}

TEST_F(ScrollList, TheWheelStepsTheListUnderTheMouseOnly)
{
    Build(10);
    struct Row {
        Vec2 mouse;
        float steps;
        float scrolled;
    };
    const std::vector<Row> rows{
        {{540, 960}, -1, ScrollView::DefaultWheelStep}, // towards the user: further on
        {{540, 960}, -3, 500},                          // held at the end
        {{540, 960}, 1, 500 - ScrollView::DefaultWheelStep},
        {{900, 960}, -1, 500 - ScrollView::DefaultWheelStep}, // beside the view
        {{540, 960}, 9, 0},                                   // held at the start
    };
    for (const Row& row : rows) {
        App().Inputs().FeedMouseMove(row.mouse);
        App().Inputs().FeedScroll(row.steps);
        Frames(1);
        EXPECT_FLOAT_EQ(Scrolled(), row.scrolled) << row.steps << " at x " << row.mouse.x;
    }
}

TEST_F(ScrollList, TheContentFitsItsChildrenAndTheEndComesBackWhenItShrinks)
{
    Build(10);
    view->SetScrollPosition({0, 500});
    for (int i = 7; i < 10; ++i)
        buttons[static_cast<std::size_t>(i)]->GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(view->Content()->Rect().height, 700);
    EXPECT_FLOAT_EQ(Scrolled(), 200) << "the last row left stays at the bottom";
    EXPECT_EQ(DrawnRows(), (std::vector<std::string>{"row2", "row3", "row4", "row5", "row6"}));
}

TEST_F(ScrollList, TheIndicatorShowsTheShareInViewAndThePosition)
{
    Build(4);
    RectTransform& track = CreateRect(root, "Track", {20, 500});
    RectTransform& handle = *CreateImage(track, "Handle").GetRectTransform();
    view->SetVerticalIndicator(&track, &handle);
    Frames(1);
    EXPECT_FALSE(track.GetGameObject().ActiveSelf()) << "four rows fit: nothing to show";

    for (int i = 0; i < 6; ++i)
        CreateButton(*view->Content(), "more" + std::to_string(i), "")
            .GetGameObject()
            .GetTransformAs<RectTransform>()
            ->SetSizeDelta({ViewSize.x, RowHeight});
    Frames(1);
    ASSERT_TRUE(track.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(handle.Rect().height, 250) << "half the content is in view";
    EXPECT_FLOAT_EQ(handle.AnchoredPosition().y, 0);
    view->SetScrollPosition({0, 500});
    Frames(1);
    EXPECT_FLOAT_EQ(handle.AnchoredPosition().y, -250) << "at the bottom of its track";
}

} // namespace
} // namespace civic::engine
