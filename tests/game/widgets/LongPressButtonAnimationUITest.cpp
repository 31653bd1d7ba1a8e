/*
 * Drives a long-press button with simulated touches and checks when its events fire and what its
 * art plays. The fixture subscribes to press, long press and release, and stores the clock time of
 * each event in a vector. Tests press, hold for a time measured from the recorded press, release,
 * and then compare counts and offsets. Making the button unavailable is tried both before a press
 * and during one.
 */
#include "game/widgets/LongPressButtonAnimationUI.hpp"

#include "engine/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/hud/HudTestArt.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace civic::game {
namespace {

/// One frame of the fixed step, and a little slack for the float clock.
constexpr double Frame = 1.0 / 60.0;
// Events can only fall on frame boundaries, so an expected time may be missed by up to a frame.
constexpr double Slack = Frame + 1e-6;

class LongPressButton : public test::UiTest {
protected:
    void SetUp() override
    {
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        button = &engine::CreateButton(canvas, "Upgrade", "Upgrade");
        engine::GameObject& object = button->GetGameObject();
        // Wired before it wakes, as scene data is.
        object.SetActive(false);
        art = &test::AddWidgetArt(object);
        widget = &object.AddComponent<LongPressButtonAnimationUI>();
        widget->SetButton(button);
        widget->SetButtonArt(art);
        widget->OnPress().Add([this] { presses.push_back(Now()); });
        widget->OnLongPress().Add([this] { longPresses.push_back(Now()); });
        widget->OnRelease().Add([this] { releases.push_back(Now()); });
        object.SetActive(true);
        Frames(1);
        point = test::ScreenPointOf(*object.GetTransformAs<engine::RectTransform>());
    }

    static double Now() { return engine::Time::TimeSinceStart(); }

    /// Runs frames until `seconds` have passed since the press.
    void HoldUntil(double seconds)
    {
        // The loop reads the first recorded press, so there has to be exactly one: tests that
        // press again clear the vector first. A failed assertion leaves only this helper, not the
        // calling test.
        ASSERT_EQ(presses.size(), 1u);
        while (Now() - presses.front() < seconds - 1e-9)
            App().Step();
    }

    /// Long-press times measured from the press.
    std::vector<double> LongPressOffsets() const
    {
        std::vector<double> offsets;
        for (double t : longPresses)
            offsets.push_back(t - presses.front());
        return offsets;
    }

    engine::Button* button = nullptr;
    engine::SkeletonAnimation* art = nullptr;
    LongPressButtonAnimationUI* widget = nullptr;
    engine::Vec2 point;
    std::vector<double> presses, longPresses, releases;
};

TEST_F(LongPressButton, RepeatsAfterTheInitialDelayAtTheIntervalUntilReleased)
{
    struct Row {
        double hold;
        std::vector<double> expected;
    };
    // The first long press comes after 0.3 s and the next ones 0.2 s apart. A hold of 1.0 s
    // therefore gets four, at 0.3, 0.5, 0.7 and 0.9, as the fifth would be due at 1.1. A hold of
    // 0.2 s ends before the first.
    const std::vector<Row> rows{
        {0.2, {}},
        {0.35, {0.3}},
        {1.0, {0.3, 0.5, 0.7, 0.9}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hold);
        // Each row starts from empty records, since HoldUntil() and the offsets both work from the
        // only press in the vector.
        presses.clear();
        longPresses.clear();
        releases.clear();

        test::Press(App(), point);
        HoldUntil(row.hold);
        test::Release(App(), point);
        Frames(60); // nothing more once released

        ASSERT_EQ(presses.size(), 1u);
        const auto offsets = LongPressOffsets();
        ASSERT_EQ(offsets.size(), row.expected.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], row.expected[i], Slack) << "long press " << i;
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_NEAR(releases.front() - presses.front(), row.hold, Slack);
        EXPECT_FALSE(widget->IsPressed());
        EXPECT_EQ(test::Playing(*art), "idle (loop)");
    }
}

TEST_F(LongPressButton, LeavingTheButtonReleasesItOnce)
{
    test::Press(App(), point);
    HoldUntil(0.4);
    // Slides the held finger 400 units off the button, which has to count as the release.
    test::MoveTo(App(), point + engine::Vec2{0, 400});
    ASSERT_EQ(releases.size(), 1u);
    // A second is enough for several more repeats at 0.2 s, had leaving not stopped them.
    Frames(60);
    test::Release(App(), point + engine::Vec2{0, 400});

    EXPECT_EQ(LongPressOffsets().size(), 1u) << "only the one at 0.3 s";
    EXPECT_EQ(releases.size(), 1u) << "lifting the finger later raises nothing more";
}

TEST_F(LongPressButton, ArtFollowsPressHoldAndRelease)
{
    EXPECT_EQ(test::SkinOf(*art), "active");
    EXPECT_EQ(test::Playing(*art), "idle (loop)");

    test::Press(App(), point);
    EXPECT_EQ(test::Playing(*art), "press");
    // The slack lets the frame that crosses 0.3 s run before the looping art is checked.
    HoldUntil(0.3 + Slack);
    EXPECT_EQ(test::Playing(*art), "long_press (loop)");
    test::Release(App(), point);
    EXPECT_EQ(test::Playing(*art), "idle (loop)");
}

TEST_F(LongPressButton, PressingAnUnavailableButtonDoesNothing)
{
    widget->SetAvailable(false);
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(test::SkinOf(*art), "pasive");

    test::Press(App(), point);
    Frames(60);
    test::Release(App(), point);

    EXPECT_TRUE(presses.empty());
    EXPECT_TRUE(longPresses.empty());
    EXPECT_TRUE(releases.empty());
    EXPECT_EQ(test::Playing(*art), "idle (loop)");
}

TEST_F(LongPressButton, BecomingUnavailableWhileHeldStopsWithoutRelease)
{
    test::Press(App(), point);
    // Just past the first long press at 0.3 s and before the second at 0.5 s, so exactly one is on
    // record when the button becomes unavailable.
    HoldUntil(0.35);
    widget->SetAvailable(false);
    EXPECT_FALSE(widget->IsPressed());
    EXPECT_EQ(test::SkinOf(*art), "pasive");
    EXPECT_EQ(test::Playing(*art), "idle (loop)");
    Frames(60);
    test::Release(App(), point);

    EXPECT_EQ(LongPressOffsets().size(), 1u);
    EXPECT_TRUE(releases.empty());

    // Available again: a fresh press repeats as before.
    widget->SetAvailable(true);
    EXPECT_EQ(test::SkinOf(*art), "active");
    // Releases need no clearing: none was raised above, so the single one expected below belongs
    // to this press.
    presses.clear();
    longPresses.clear();
    test::Press(App(), point);
    // Covers the long presses at 0.3 and 0.5 s and stops before the one at 0.7.
    HoldUntil(0.55);
    test::Release(App(), point);
    EXPECT_EQ(LongPressOffsets().size(), 2u);
    EXPECT_EQ(releases.size(), 1u);
}

} // namespace
} // namespace civic::game
