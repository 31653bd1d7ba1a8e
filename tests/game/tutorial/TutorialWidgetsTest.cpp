/*
 * Steps simulated time under four tutorial widgets and compares where they stand with positions
 * worked out from their heights, speeds and durations. Each fixture builds one widget in a fresh
 * application. The arrow, the highlight controller and the mayor panel are wired while their
 * object is inactive, because activation is what starts them with the given settings. The tests
 * then call the widget, advance frames and read transforms, active flags and alpha, so the
 * expected numbers depend on the order and length of the steps.
 */
#include "game/tutorial/ArrowBounce.hpp"
#include "game/tutorial/ElementHighlightController.hpp"
#include "game/tutorial/TaskHandPointerUI.hpp"
#include "game/tutorial/TutorialMayorPanelUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "engine/world/WorldTestUtil.hpp"
#include "game/input/TouchableObject.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace civic::game {
namespace {

using engine::Vec2;
using engine::Vec3;

/// Awaits a task and notes when it is over.
class Awaiter : public engine::Component {
public:
    // The coroutine runs on this component, so it advances only while the application steps
    // frames. The flag is not reset here, which makes an Awaiter good for one task.
    void Await(engine::Task<> task) { StartCoroutine(Run(std::move(task), this)); }
    bool done = false;

private:
    // Static, with the task and the component as parameters, because a coroutine moves its
    // parameters into its own frame. The task therefore lives until the wait is over, even though
    // the caller's temporary is long gone.
    static engine::Task<> Run(engine::Task<> task, Awaiter* self)
    {
        // If the task is stopped or throws, control does not come back here and the flag stays
        // false.
        co_await task;
        self->done = true;
    }
};

// --- the bouncing arrow ---------------------------------------------------------------------

class Arrow : public test::UiTest {
protected:
    /// An arrow at world (5, 5) that starts bobbing when this returns, 10 units up at 5 a second.
    ArrowBounce& Make(float height = 10, float speed = 5)
    {
        // Height and speed must be in place before the bob begins, so the object is built inactive
        // and activated last. The depth of 3 is there to be seen changing: the first test expects
        // it to become 0.
        auto& object = App().CreateGameObject("Arrow");
        object.SetActive(false);
        object.GetTransform().SetPosition({5, 5, 3});
        bounce = &object.AddComponent<ArrowBounce>();
        bounce->SetBounceHeight(height);
        bounce->SetBounceSpeed(speed);
        object.SetActive(true);
        return *bounce;
    }
    // Needs Make to have run, since the pointer is null until then.
    Vec3 Position() const { return bounce->GetTransform().Position(); }
    /// The highest and lowest y over `seconds` of 60 frames a second.
    std::pair<float, float> RangeOver(double seconds)
    {
        // Both extremes start from the present position, so a height the arrow holds before the
        // first step counts too.
        float top = Position().y;
        float bottom = Position().y;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            top = std::max(top, Position().y);
            bottom = std::min(bottom, Position().y);
        }
        return {top, bottom};
    }

    ArrowBounce* bounce = nullptr;
};

// Ten units at 5 a second take 2 s up and 2 s down. After 1 s the arrow is at 5 + 5 = 10, and the
// 4 s that follow hold one whole cycle, with the top at 2 s and the bottom at 4 s.
TEST_F(Arrow, RisesItsHeightAtItsSpeedAndComesBackAtZeroDepth)
{
    Make();
    App().StepSeconds(1.0);
    EXPECT_NEAR(Position().y, 10, 0.1f) << "half way up after a second";
    EXPECT_FLOAT_EQ(Position().z, 0);
    EXPECT_FLOAT_EQ(Position().x, 5);
    const auto [top, bottom] = RangeOver(4);
    EXPECT_NEAR(top, 15, 0.1f);
    EXPECT_NEAR(bottom, 5, 0.1f);
    // The check above would accept a small overshoot. This one does not: the last step must be
    // clamped to 5 + 10.
    EXPECT_LE(top, 15.0f);
}

TEST_F(Arrow, DisabledMidBobItStaysAndEnabledAgainItBobsFromThere)
{
    Make();
    App().StepSeconds(0.6); // 3 units up
    const float stopped = Position().y;
    // The 30 frames that follow are half a second, in which a bob still running would travel 2.5
    // units.
    bounce->SetEnabled(false);
    Frames(30);
    EXPECT_FLOAT_EQ(Position().y, stopped);
    EXPECT_FALSE(bounce->IsBouncing());

    bounce->SetEnabled(true);
    // The arrow stood near 5 + 3 = 8, so the new bob runs between 8 and 18. A cycle takes 4 s, and
    // 5 s are enough to meet both ends.
    const auto [top, bottom] = RangeOver(5);
    EXPECT_NEAR(top, stopped + 10, 0.1f) << "the new bob starts where the arrow stood";
    EXPECT_NEAR(bottom, stopped, 0.1f);
}

TEST_F(Arrow, ABounceLowerThanItsArrivalDistanceGivesEveryFrameBack)
{
    // Both legs of such a bounce end before their first step; before the mend they turned
    // forever inside the first frame.
    Make(0.05f, 5);
    // Getting past this line is part of the test: a bounce that did not yield once a frame would
    // never let it return.
    Frames(10);
    EXPECT_TRUE(bounce->IsBouncing());
    EXPECT_NEAR(Position().y, 5, 1e-5f) << "nothing to travel, so nothing moves";
}

// --- the hand pointer -----------------------------------------------------------------------

class Hand : public test::UiTest {
protected:
    // The hand rests at a local height of 100, set before the component is added. The tests
    // measure the bob from that height.
    Hand()
    {
        engine::Canvas& canvas = engine::CreateCanvas(App(), "Canvas");
        auto& rect = engine::CreateRect(*canvas.GetRectTransform(), "Hand");
        rect.SetLocalPosition({40, 100, 0});
        hand = &rect.GetGameObject().AddComponent<TaskHandPointerUI>();
    }
    float Y() const { return hand->GetTransform().LocalPosition().y; }

    TaskHandPointerUI* hand = nullptr;
};

TEST_F(Hand, RisesThirtyInHalfASecondAndFallsBackInAsLongEvenWithTimeStopped)
{
    // With a scale of 0, scaled time stands still, so the hand can only move if its bob runs on
    // unscaled time.
    engine::Time::SetTimeScale(0); // a video holds the game's time
    hand->Show();
    App().StepSeconds(0.25);
    // The rise is 30 units in 0.5 s. An in-out sine is at its midpoint after 0.25 s, which gives
    // 100 + 15 = 115.
    EXPECT_NEAR(Y(), 115, 0.6f) << "in-out sine: half the rise at half the time";
    App().StepSeconds(0.25);
    EXPECT_NEAR(Y(), 130, 0.1f);
    App().StepSeconds(0.5);
    EXPECT_NEAR(Y(), 100, 0.1f);
    App().StepSeconds(0.5);
    EXPECT_NEAR(Y(), 130, 0.1f) << "and again";
    // The scale is static state, so it is put back. The checks above are EXPECTs, which do not
    // leave the test on failure, and this line is reached either way.
    engine::Time::SetTimeScale(1);
}

// If Show took the current height as the resting place, each of the five calls would lift the base
// a little further. The start position must stay 100 although the hand is above it each time.
TEST_F(Hand, ShowingItAgainMidBobKeepsItsRestingPlace)
{
    hand->Show();
    for (int show = 0; show < 5; ++show) {
        App().StepSeconds(0.3);
        ASSERT_GT(Y(), 100) << "up the bob when shown again";
        hand->Show();
        EXPECT_FLOAT_EQ(hand->StartPosition().y, 100);
    }
    float top = Y();
    // Ninety frames are 1.5 s, longer than a full bob of 1 s, so the peak falls inside the window
    // whatever phase the hand is in.
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        top = std::max(top, Y());
    }
    EXPECT_NEAR(top, 130, 0.1f) << "the hand never walks up the screen";
}

TEST_F(Hand, HidingOrDisablingItEndsTheBobWhereItRests)
{
    hand->Show();
    App().StepSeconds(0.2);
    hand->Hide();
    EXPECT_FALSE(hand->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Y(), 100);
    EXPECT_FALSE(hand->IsBouncing());

    hand->Show();
    App().StepSeconds(0.2);
    // Disabling the component must do the same as Hide for the position. The further 0.3 s show
    // that no leftover bob moves the hand afterwards.
    hand->SetEnabled(false);
    EXPECT_FLOAT_EQ(Y(), 100);
    App().StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Y(), 100);
}

// --- the highlight --------------------------------------------------------------------------

/// A 1080×1920 screen, a main camera at the origin (192 pixels a world unit), and a highlight
/// controller over the whole overlay canvas: overlay, rectangle, circle and arrow, pictures as the
/// factory makes them (hit targets).
class Highlight : public test::UiTest {
protected:
    // The camera is a reference member, so it has to be bound here, before the body builds the
    // canvas.
    Highlight() : camera(test::CreateMainCamera(App()))
    {
        engine::Canvas& canvas = engine::CreateCanvas(App(), "Tutorial");
        auto& root = *canvas.GetRectTransform();
        auto& overlayImage = engine::CreateImage(root, "Overlay");
        engine::StretchToParent(*overlayImage.GetRectTransform());
        overlay = &overlayImage.GetGameObject().AddComponent<engine::CanvasGroup>();
        overlay->SetAlpha(0);
        rectangle = &engine::CreateRect(root, "Rectangle");
        circle = &engine::CreateRect(root, "Circle");
        // The arrow is a child of the circle, but the tests read its own active flag, so they see
        // whether the controller switched the arrow itself.
        arrow = &engine::CreateImage(*circle, "Arrow").GetGameObject();
        // Images on both frames give them something a tap could land on, which the tap test at the
        // end of this group relies on.
        for (auto* frame : {rectangle, circle})
            frame->GetGameObject().AddComponent<engine::Image>();
        auto& object = App().CreateGameObject("Highlight");
        // The controller gets its elements while inactive, so they are already set when it wakes.
        object.SetActive(false);
        controller = &object.AddComponent<ElementHighlightController>();
        controller->SetElements({.Overlay = overlay,
                                 .RectangleView = rectangle,
                                 .CircleView = circle,
                                 .RectForCalculation = &root,
                                 .Arrow = arrow});
        object.SetActive(true);
        controller->HideElements();
        waiter = &App().CreateGameObject("Waiter").AddComponent<Awaiter>();
        Frames(1);
    }

    engine::Camera& camera;
    engine::CanvasGroup* overlay = nullptr;
    engine::RectTransform* rectangle = nullptr;
    engine::RectTransform* circle = nullptr;
    engine::GameObject* arrow = nullptr;
    ElementHighlightController* controller = nullptr;
    Awaiter* waiter = nullptr;
};

TEST_F(Highlight, ACircleInCanvasSpaceSitsOnItsPointAndShrinksOntoItInAFifthOfASecond)
{
    // No frame is stepped before the checks below, so the controller must activate and place the
    // circle before its task first suspends.
    waiter->Await(controller->ShowCircleAsync({120, -80, 7}, {200, 150}, CoordinationSpace::Canvas));
    EXPECT_TRUE(circle->GetGameObject().ActiveSelf());
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_FALSE(rectangle->GetGameObject().ActiveSelf());
    EXPECT_EQ(circle->AnchoredPosition(), (Vec2{120, -80}));
    EXPECT_EQ(circle->SizeDelta(), (Vec2{200, 150}));
    EXPECT_FLOAT_EQ(circle->LocalScale().x, 3);

    // The two steps bracket the duration of 0.2 s: at 0.15 s the scale is still on its way from 3
    // to 1, at 0.25 s the task is over.
    App().StepSeconds(0.15);
    EXPECT_FALSE(waiter->done);
    EXPECT_GT(circle->LocalScale().x, 1);
    App().StepSeconds(0.1);
    EXPECT_TRUE(waiter->done);
    EXPECT_FLOAT_EQ(circle->LocalScale().x, 1);
}

// The returned task is dropped, as only the placement counts here, and that is done by the time
// the call returns.
TEST_F(Highlight, AWorldPointIsFramedWhereTheCameraShowsIt)
{
    (void)controller->ShowRectangleAsync({1, 2, 0}, {100, 100}, CoordinationSpace::World);
    EXPECT_TRUE(rectangle->GetGameObject().ActiveSelf());
    EXPECT_FALSE(circle->GetGameObject().ActiveSelf());
    // World (1, 2) is 192 and 384 pixels right of and above the centre; the canvas is the screen.
    EXPECT_NEAR(rectangle->AnchoredPosition().x, 192, 0.01f);
    EXPECT_NEAR(rectangle->AnchoredPosition().y, 384, 0.01f);
}

TEST_F(Highlight, HideStopsTheAnimationsWhereTheyAreAndHidesEverything)
{
    (void)controller->ShowOverlayAsync();
    (void)controller->ShowCircleAsync({0, 0, 0}, {100, 100}, CoordinationSpace::Canvas);
    // Half of the 0.2 s shrink, so the scale is strictly between 3 and 1 and a jump to either end
    // would show.
    App().StepSeconds(0.1);
    const float scale = circle->LocalScale().x;
    ASSERT_GT(scale, 1);
    ASSERT_LT(scale, 3);
    controller->Hide();
    // Long enough for both animations to finish had they kept running, which would bring the scale
    // to 1 and the overlay to full alpha.
    App().StepSeconds(0.3);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0);
    EXPECT_FLOAT_EQ(circle->LocalScale().x, scale) << "stopped where it was";
    EXPECT_FALSE(circle->GetGameObject().ActiveSelf());
    EXPECT_FALSE(arrow->ActiveSelf());
}

// The overlay covers the whole canvas and the circle is centred on the object, so both lie over
// the tapped point. The tap must still pass through to the collider in the world.
TEST_F(Highlight, ATapOnTheFramedWorldObjectReachesItAndNotTheUi)
{
    auto& object = App().CreateGameObject("Hidden object");
    object.GetTransform().SetPosition({1, 2, 0});
    object.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
    int taps = 0;
    object.AddComponent<TouchableObject>().OnTouch().Add([&taps] { ++taps; });
    waiter->Await(controller->ShowOverlayAsync());
    (void)controller->ShowCircleAsync({1, 2, 0}, {200, 200}, CoordinationSpace::World);
    App().StepSeconds(0.3);
    ASSERT_TRUE(waiter->done);
    // An overlay that had not faded in would prove little, so the test stops here unless it is
    // fully shown.
    ASSERT_FLOAT_EQ(overlay->Alpha(), 1);

    // The object's centre is converted to screen pixels by the same camera, so the tap lands on
    // its 1 by 1 collider. The log check then makes sure the tap was not taken as a UI click as
    // well.
    test::Tap(App(), camera.WorldToScreenPoint({1, 2, 0}).XY());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Clicked on GUI"), 0);
}

// --- the mayor ------------------------------------------------------------------------------

class Mayor : public test::UiTest {
protected:
    // The positions given here are the shown ones. On activation the panel drops both parts by the
    // offset, the background from 0 to -1200 and the mayor from -500 to -1700, so elements and
    // offset have to be set while the panel is inactive.
    Mayor()
    {
        engine::Canvas& canvas = engine::CreateCanvas(App(), "Mayor");
        auto& root = engine::CreateRect(*canvas.GetRectTransform(), "Panel");
        root.GetGameObject().SetActive(false);
        background = &engine::CreateRect(root, "Background");
        background->SetLocalPosition({0, 0, 0});
        image = &engine::CreateImage(root, "Mayor", engine::Color::White(), "mayor_old");
        image->GetTransform().SetLocalPosition({-300, -500, 0});
        // Speech and close button hang under the mayor's picture and travel with it, while the
        // background button travels with the background.
        speech = &engine::CreateText(*image->GetRectTransform(), "Speech", "", 40);
        bgButton = &engine::CreateButton(*background, "Background button", "");
        closeButton = &engine::CreateButton(*image->GetRectTransform(), "Close", "OK");
        panel = &root.GetGameObject().AddComponent<TutorialMayorPanelUI>();
        panel->SetElements({.MayorImage = image,
                            .Speech = speech,
                            .BackgroundPanel = background,
                            .BgButton = bgButton,
                            .CloseButton = closeButton});
        panel->SetDownOffset(1200);
        root.GetGameObject().SetActive(true);
    }
    Vec3 MayorAt() const { return image->GetTransform().LocalPosition(); }
    Vec3 BackgroundAt() const { return background->LocalPosition(); }
    // True only when both buttons are active, so a false result says no more than that at least
    // one is hidden.
    bool ButtonsShown() const
    {
        return bgButton->GetGameObject().ActiveSelf() && closeButton->GetGameObject().ActiveSelf();
    }

    engine::RectTransform* background = nullptr;
    engine::Image* image = nullptr;
    engine::Text* speech = nullptr;
    engine::Button* bgButton = nullptr;
    engine::Button* closeButton = nullptr;
    TutorialMayorPanelUI* panel = nullptr;
};

TEST_F(Mayor, WaitsBelowTheScreenAndRisesBackgroundFirstThenTheMayor)
{
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(MayorAt(), (Vec3{-300, -1700, 0}));
    EXPECT_EQ(BackgroundAt(), (Vec3{0, -1200, 0}));
    EXPECT_FALSE(ButtonsShown());

    panel->Show({.Sprite = "mayor", .Speech = "Tap the station!"});
    EXPECT_EQ(image->Sprite(), "mayor");
    EXPECT_EQ(speech->GetText(), "Tap the station!");
    // The background needs 0.375 s, so at 0.3 s it is still rising and the mayor has not left
    // -1700. At 0.4 s it has arrived.
    App().StepSeconds(0.3);
    EXPECT_GT(BackgroundAt().y, -400) << "the background rises first, over 0.75 × 0.5 s";
    EXPECT_FLOAT_EQ(MayorAt().y, -1700);
    App().StepSeconds(0.1);
    EXPECT_FLOAT_EQ(BackgroundAt().y, 0);
    EXPECT_FALSE(ButtonsShown());
    // The steps add up to 0.9 s, which is 0.375 s for the background plus 0.525 s for the mayor.
    // The buttons appear only once the mayor is up.
    App().StepSeconds(0.5);
    EXPECT_NEAR(MayorAt().y, -500, 0.01f) << "then the mayor, over 0.75 × 0.7 s";
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(Mayor, ShowingTwiceAnimatesOnceAndHidingAHiddenPanelDoesNothing)
{
    // The panel already rests at its lower position. A hide that applied the offset again would
    // put the background at -2400.
    panel->Hide();
    App().StepSeconds(0.5);
    EXPECT_EQ(BackgroundAt(), (Vec3{0, -1200, 0}));

    panel->Show();
    App().StepSeconds(0.2);
    const float background = BackgroundAt().y;
    panel->Show({.Sprite = "", .Speech = "The second step"});
    EXPECT_EQ(image->Sprite(), "mayor_old") << "no sprite named: the picture stays";
    EXPECT_EQ(speech->GetText(), "The second step");
    App().StepSeconds(0.1);
    EXPECT_GT(BackgroundAt().y, background) << "the running show goes on, not from the start";
    // Counted from the first Show this makes 1.0 s, more than the 0.9 s needed. Counted from the
    // second it is 0.8 s, so a restarted show would not be finished yet.
    App().StepSeconds(0.7);
    EXPECT_NEAR(MayorAt().y, -500, 0.01f);
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(Mayor, ATapOnTheBackgroundSendsItBackDownMayorFirst)
{
    panel->Show();
    App().StepSeconds(1);
    ASSERT_TRUE(ButtonsShown());
    // The click is raised directly on the button. The panel must stop counting as showing and drop
    // its buttons at once, before any frame is stepped.
    bgButton->OnClick().Invoke();
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(ButtonsShown());
    App().StepSeconds(0.05);
    EXPECT_LT(MayorAt().y, -500) << "the mayor sinks first";
    EXPECT_FLOAT_EQ(BackgroundAt().y, 0);
    // By 0.2 s after the click both parts are down, so the way down is much shorter than the 0.9 s
    // of the way up.
    App().StepSeconds(0.15);
    EXPECT_NEAR(MayorAt().y, -1700, 0.01f);
    EXPECT_NEAR(BackgroundAt().y, -1200, 0.01f);

    // A show during the hide takes over from it.
    panel->Show();
    App().StepSeconds(0.05);
    panel->Hide();
    panel->Show();
    App().StepSeconds(1);
    EXPECT_NEAR(MayorAt().y, -500, 0.01f);
    EXPECT_NEAR(BackgroundAt().y, 0, 0.01f);
}

} // namespace
} // namespace civic::game
