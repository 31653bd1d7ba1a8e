#include "engine/ui/UiRenderSystem.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

namespace civic::engine {
namespace {

using test::DrawCall;
using test::UiTest;

class UiDrawing : public UiTest {
protected:
    Canvas& canvas = CreateCanvas(App(), "Canvas");
    RectTransform& root = *canvas.GetRectTransform();

    Image& Sprite(RectTransform& parent, const std::string& name)
    {
        return CreateImage(parent, name, Color::White(), name);
    }
};

void ExpectColor(Color actual, Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST_F(UiDrawing, CanvasesBottomUpThenParentsBeforeChildrenInSiblingOrder)
{
    Canvas& top = CreateCanvas(App(), "Top", 2);
    Sprite(*top.GetRectTransform(), "popup");
    Image& panel = Sprite(root, "panel");
    Sprite(*panel.GetRectTransform(), "panel.a");
    Image& b = Sprite(*panel.GetRectTransform(), "panel.b");
    Sprite(*b.GetRectTransform(), "panel.b.x");
    Sprite(root, "footer");
    Image& hidden = Sprite(root, "hidden");
    Sprite(*hidden.GetRectTransform(), "hidden.child");
    hidden.GetGameObject().SetActive(false);
    Sprite(root, "switched-off").SetEnabled(false);

    Frames(1);
    EXPECT_EQ(Recorder().Names(),
              (std::vector<std::string>{"panel", "panel.a", "panel.b", "panel.b.x", "footer", "popup"}));

    b.GetTransform().SetAsFirstSibling();
    top.SetSortingOrder(-1);
    Frames(1);
    EXPECT_EQ(Recorder().Names(),
              (std::vector<std::string>{"popup", "panel", "panel.b", "panel.b.x", "panel.a", "footer"}));
}

TEST_F(UiDrawing, ImageFillReachesTheRenderer)
{
    struct FillCase {
        FillMethod Method;
        float Amount;
        int Origin;
        bool Clockwise;
    };
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0.3f, 0, true},
        {FillMethod::Vertical, 0.75f, 1, true},
        {FillMethod::Radial360, 0.25f, 2, false},
        {FillMethod::None, 1, 0, true},
    };
    Image& bar = Sprite(root, "bar");
    bar.GetRectTransform()->SetSizeDelta({600, 40});
    bar.GetRectTransform()->SetAnchoredPosition({0, 500});
    for (const auto& c : cases) {
        bar.SetFillMethod(c.Method);
        bar.SetFillAmount(c.Amount);
        bar.SetFillOrigin(c.Origin);
        bar.SetFillClockwise(c.Clockwise);
        Frames(1);
        const DrawCall* call = Recorder().Find("bar");
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->Fill.Method, c.Method);
        EXPECT_FLOAT_EQ(call->Fill.Amount, c.Amount);
        EXPECT_EQ(call->Fill.Origin, c.Origin);
        EXPECT_EQ(call->Fill.Clockwise, c.Clockwise);
        EXPECT_EQ(call->Pixels, (Rect{240, 1920 - 960 - 500 - 20, 600, 40}));
    }

    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(-2); // clamped to empty, so nothing is drawn
    EXPECT_EQ(bar.FillAmount(), 0);
    Frames(1);
    EXPECT_EQ(Recorder().Find("bar"), nullptr);
}

TEST_F(UiDrawing, TextIsScaledAlignedAndStyled)
{
    Resize({540, 960});
    Text& label = CreateText(root, "Label", "Level 3", 48);
    label.SetAlignment(TextAnchor::UpperLeft);
    label.SetBold(true);
    label.SetWrap(true);
    label.SetColor(Color::Hex(0xff8000));
    label.GetRectTransform()->SetSizeDelta({400, 100});
    CreateText(root, "Empty", "", 48);
    Frames(1);

    ASSERT_EQ(Recorder().Calls().size(), 1u); // an empty label draws nothing
    const DrawCall& call = Recorder().Calls()[0];
    EXPECT_EQ(call.Type, DrawCall::Kind::Text);
    EXPECT_EQ(call.Name, "Level 3");
    EXPECT_FLOAT_EQ(call.Style.Size, 24);
    EXPECT_EQ(call.Style.Horizontal, HorizontalAlign::Left);
    EXPECT_EQ(call.Style.Vertical, VerticalAlign::Top);
    EXPECT_TRUE(call.Style.Bold);
    EXPECT_TRUE(call.Style.Wrap);
    ExpectColor(call.Style.Tint, Color::Hex(0xff8000));
    EXPECT_EQ(call.Pixels, (Rect{170, 455, 200, 50}));

    // Scaling the element (a punch tween) scales the font with it.
    label.GetTransform().SetLocalScale({2, 2, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(Recorder().Calls()[0].Style.Size, 48);
}

TEST_F(UiDrawing, RotationAndScaleComposeDownTheTree)
{
    Image& hand = Sprite(root, "hand");
    hand.GetRectTransform()->SetSizeDelta({100, 200});
    hand.GetRectTransform()->SetPivot({0.5f, 0});
    hand.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Frames(1);
    const DrawCall* call = Recorder().Find("hand");
    ASSERT_NE(call, nullptr);
    EXPECT_FLOAT_EQ(call->Rotation, 90);
    // Turned counter-clockwise about its bottom centre, the hand now points left from there.
    EXPECT_NEAR(call->Pixels.Center().x, 540 - 100, 1e-3f);
    EXPECT_NEAR(call->Pixels.Center().y, 960, 1e-3f);
    EXPECT_NEAR(call->Pixels.width, 100, 1e-3f);
    EXPECT_NEAR(call->Pixels.height, 200, 1e-3f);

    // Turns add up along the tree, and a stretched parent stretches along its own axes.
    Image& finger = Sprite(*hand.GetRectTransform(), "finger");
    finger.GetRectTransform()->SetSizeDelta({20, 40});
    finger.GetTransform().SetLocalEulerAngles({0, 0, 90});
    hand.GetTransform().SetLocalScale({1, 3, 1});
    Frames(1);
    call = Recorder().Find("finger");
    ASSERT_NE(call, nullptr);
    EXPECT_FLOAT_EQ(call->Rotation, 180);
    // The finger's centre sits 100 units up the hand, which is now 300 units; the hand points left.
    EXPECT_NEAR(call->Pixels.Center().x, 540 - 300, 1e-3f);
    EXPECT_NEAR(call->Pixels.Center().y, 960, 1e-3f);
    // Turned a quarter inside the hand, the finger's width lies along the hand's stretched axis.
    EXPECT_NEAR(call->Pixels.width, 60, 1e-3f);
    EXPECT_NEAR(call->Pixels.height, 40, 1e-3f);
}

TEST_F(UiDrawing, PreserveAspectFitsTheSpriteByThePivot)
{
    Image& icon = Sprite(root, "icon");
    icon.GetRectTransform()->SetSizeDelta({200, 200});
    icon.SetSpriteSize({100, 50});
    icon.SetPreserveAspect(true);
    Frames(1);
    EXPECT_EQ(Recorder().Find("icon")->Pixels, (Rect{440, 910, 200, 100}));

    icon.GetRectTransform()->SetPivot({0.5f, 0}); // the sprite sits on the bottom edge
    Frames(1);
    EXPECT_EQ(Recorder().Find("icon")->Pixels, (Rect{440, 860, 200, 100}));

    icon.SetSpriteSize({50, 100});
    icon.GetRectTransform()->SetPivot({1, 0.5f});
    Frames(1);
    EXPECT_EQ(Recorder().Find("icon")->Pixels, (Rect{440, 860, 100, 200}));
}

TEST_F(UiDrawing, NestedGroupAlphasMultiply)
{
    auto& outer = CreateRect(root, "Outer");
    auto& outerGroup = outer.GetGameObject().AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    auto& inner = CreateRect(outer, "Inner");
    auto& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    Image& image = Sprite(inner, "image");
    image.SetColor({1, 0, 0, 0.8f});
    Sprite(outer, "sibling");

    Frames(1);
    ExpectColor(Recorder().Find("image")->Tint, {1, 0, 0, 0.2f});
    ExpectColor(Recorder().Find("sibling")->Tint, {1, 1, 1, 0.5f});

    innerGroup.SetIgnoreParentGroups(true);
    Frames(1);
    ExpectColor(Recorder().Find("image")->Tint, {1, 0, 0, 0.4f});

    innerGroup.SetIgnoreParentGroups(false);
    innerGroup.SetEnabled(false); // a disabled group does nothing
    Frames(1);
    ExpectColor(Recorder().Find("image")->Tint, {1, 0, 0, 0.4f});

    struct State {
        bool OuterInteractable, InnerInteractable, InnerIgnores;
        bool Expected;
    };
    innerGroup.SetEnabled(true);
    for (auto [outerOn, innerOn, ignores, expected] :
         {State{true, true, false, true}, State{false, true, false, false}, State{true, false, false, false},
          State{false, true, true, true}}) {
        outerGroup.SetInteractable(outerOn);
        innerGroup.SetInteractable(innerOn);
        innerGroup.SetIgnoreParentGroups(ignores);
        EXPECT_EQ(CanvasGroup::StateAt(image.GetGameObject()).Interactable, expected);
    }
}

TEST_F(UiDrawing, FullyTransparentElementsAreSkipped)
{
    auto& panel = CreateRect(root, "Panel");
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    Sprite(panel, "in-panel");
    Sprite(root, "clear").SetColor(Color::Clear());
    Image& visible = Sprite(root, "visible");

    group.SetAlpha(0);
    Frames(1);
    EXPECT_EQ(Recorder().Names(), (std::vector<std::string>{"visible"}));

    group.SetAlpha(0.01f);
    visible.SetColor({1, 1, 1, 0});
    Frames(1);
    EXPECT_EQ(Recorder().Names(), (std::vector<std::string>{"in-panel"}));
}

TEST_F(UiDrawing, ButtonTintsItsGraphicByState)
{
    Button& button = CreateButton(root, "Buy", "Buy");
    auto* background = button.GetComponent<Image>();
    background->SetColor({0.5f, 1, 1, 1});
    background->SetSprite("button");
    Vec2 point = test::ScreenPointOf(*button.GetGameObject().GetTransformAs<RectTransform>());
    auto tint = [&] { return Recorder().Find("button")->Tint; };
    const ColorBlock colors;

    Frames(1);
    ExpectColor(tint(), {0.5f, 1, 1, 1});
    ExpectColor(Recorder().Find("Buy")->Tint, Color::Hex(0x202020));

    test::Press(App(), point);
    ExpectColor(tint(), Color{0.5f, 1, 1, 1} * colors.PressedColor);
    test::MoveTo(App(), {10, 10}); // slid off: no longer shown pressed
    ExpectColor(tint(), {0.5f, 1, 1, 1});
    test::Release(App(), {10, 10});

    button.SetInteractable(false);
    Frames(1);
    ExpectColor(tint(), Color{0.5f, 1, 1, 1} * colors.DisabledColor);

    // A canvas group switching interaction off shows too, though it sends no notice.
    button.SetInteractable(true);
    auto& group = button.GetGameObject().AddComponent<CanvasGroup>();
    Frames(1);
    ExpectColor(tint(), {0.5f, 1, 1, 1});
    group.SetInteractable(false);
    Frames(1);
    ExpectColor(tint(), Color{0.5f, 1, 1, 1} * colors.DisabledColor);
}

TEST_F(UiDrawing, TheCanvasOrderFollowsReparentingAndCamerasAfterItWasWorkedOut)
{
    Canvas& nested = CreateCanvas(App(), "Nested", 5);
    Sprite(*nested.GetRectTransform(), "nested");
    Canvas& world = CreateCanvas(App(), "World");
    world.SetRenderMode(CanvasRenderMode::WorldSpace);
    Sprite(*world.GetRectTransform(), "world");
    Sprite(root, "root");
    Frames(1);
    EXPECT_EQ(Recorder().Names(), (std::vector<std::string>{"root", "nested"})) << "no camera: no world canvas";

    // Under another canvas it is part of that one's tree, drawn where it sits there.
    nested.GetTransform().SetParent(&root.GetTransform(), false);
    auto& camera = App().CreateGameObject("Main Camera").AddComponent<Camera>();
    camera.SetTag(std::string(Camera::MainCameraTag));
    Frames(1);
    // First the camera's background, then the world canvas under the screen's.
    EXPECT_EQ(Recorder().Names(), (std::vector<std::string>{"", "world", "root", "nested"}));

    camera.SetTag(std::string(Camera::UntaggedTag));
    Frames(1);
    EXPECT_EQ(Recorder().Names(), (std::vector<std::string>{"root", "nested"}));
}

TEST_F(UiDrawing, AButtonMovedUnderAClosedGroupOrGivenAGraphicLaterShowsItByTheNextDraw)
{
    Image& closed = Sprite(root, "closed");
    closed.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    Button& button = CreateButton(root, "Buy", "Buy");
    button.GetComponent<Image>()->SetSprite("button");
    auto tint = [&] { return Recorder().Find("button")->Tint; };
    const ColorBlock colors;
    Frames(1);
    ExpectColor(tint(), Color::White());

    button.GetTransform().SetParent(&closed.GetTransform(), false);
    Frames(1);
    ExpectColor(tint(), colors.DisabledColor);

    // A bare selectable finds its graphic when one comes.
    auto& bare = CreateRect(root, "Bare");
    bare.GetGameObject().AddComponent<Button>().SetInteractable(false);
    Frames(1);
    bare.GetGameObject().AddComponent<Image>().SetSprite("late");
    Frames(1);
    ExpectColor(Recorder().Find("late")->Tint, colors.DisabledColor);
}

} // namespace

TEST(HeadlessDrawing, TheHeadlessRendererIsNotDrawnInto)
{
    ApplicationOptions options;
    options.InMemorySettings = true;
    Application app(options, std::make_unique<HeadlessPlatform>());
    Canvas& canvas = CreateCanvas(app, "Canvas");
    CreateImage(*canvas.GetRectTransform(), "Image", Color::White(), "image");
    auto& camera = app.CreateGameObject("Main Camera").AddComponent<Camera>();
    camera.SetTag(std::string(Camera::MainCameraTag));
    app.StepFrames(2);
    auto& headless = static_cast<HeadlessPlatform&>(app.Display()).Headless();
    EXPECT_EQ(headless.DrawCount(), 0) << "no one sees a headless frame: nothing is drawn";
}

} // namespace civic::engine
