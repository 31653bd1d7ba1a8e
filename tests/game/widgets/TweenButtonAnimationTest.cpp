/*
 * Samples the scales of a button and its label on every frame after a press and compares them with
 * an eased timeline. The fixture's PressAndRecord() does the pressing, stepping and releasing, and
 * RealTimeOf() turns a timeline position into the real time at which it is reached. The tests
 * cover the full course of the animation, a second press that interrupts the first, and a button
 * that is not interactable.
 */
#include "game/widgets/TweenButtonAnimation.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace civic::game {
namespace {

constexpr double Pi = 3.14159265358979323846;
/// The squash's timeline ends with the button's last step.
constexpr double Length = 0.22 + 0.2;

/// The real time at which the in-sine eased timeline reaches `timeline` seconds.
double RealTimeOf(double timeline) { return Length * std::acos(1 - timeline / Length) * 2 / Pi; }

class Squash : public test::UiTest {
protected:
    void SetUp() override
    {
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        button = &engine::CreateButton(canvas, "Shop", "Shop");
        label = button->GetTransform().Find("Label");
        ASSERT_NE(label, nullptr);
        squash = &button->GetGameObject().AddComponent<TweenButtonAnimation>();
        squash->SetLabel(label);
        Frames(1);
        point = test::ScreenPointOf(*button->GetGameObject().GetTransformAs<engine::RectTransform>());
    }

    struct Sample {
        double time;
        float button;
        float label;
    };

    /// Presses, records both scales every frame for `seconds`, then lifts the finger.
    std::vector<Sample> PressAndRecord(double seconds)
    {
        test::Press(App(), point);
        // Read before the recording loop runs, so a test can tell the scale the squash starts from
        // apart from the first animated frame.
        scaleAtPress = button->GetTransform().LocalScale().x;
        const double start = engine::Time::TimeSinceStart();
        std::vector<Sample> samples;
        while (engine::Time::TimeSinceStart() - start < seconds) {
            App().Step();
            samples.push_back({engine::Time::TimeSinceStart() - start, button->GetTransform().LocalScale().x,
                               label->LocalScale().x});
        }
        test::Release(App(), point);
        return samples;
    }

    engine::Button* button = nullptr;
    engine::Transform* label = nullptr;
    TweenButtonAnimation* squash = nullptr;
    engine::Vec2 point;
    float scaleAtPress = 0;
};

TEST_F(Squash, StepsFollowTheInSineTimeline)
{
    // A scale other than 1 beforehand makes it visible that the press resets it.
    button->GetTransform().SetLocalScale({1.2f, 1.2f, 1});
    const auto samples = PressAndRecord(0.6);
    EXPECT_FLOAT_EQ(scaleAtPress, 1) << "starts from scale 1";
    // The starting extremes lie outside the range of the animation, so the first sample replaces
    // them.
    float buttonMin = 2, buttonMax = 0, labelMin = 2, labelMax = 0;
    double firstAtPeak = -1;
    for (const auto& s : samples) {
        buttonMin = std::min(buttonMin, s.button);
        buttonMax = std::max(buttonMax, s.button);
        labelMin = std::min(labelMin, s.label);
        labelMax = std::max(labelMax, s.label);
        if (firstAtPeak < 0 && s.button > 1.0499f)
            firstAtPeak = s.time;
    }
    EXPECT_NEAR(buttonMax, 1.05f, 1e-4f);
    // Frames may step over the exact low point, hence the wide tolerance. The next check still
    // forbids going below 0.9.
    EXPECT_NEAR(buttonMin, 0.9f, 0.01f);
    EXPECT_GE(buttonMin, 0.9f - 1e-4f);
    EXPECT_NEAR(labelMax, 1.0f, 1e-4f);
    EXPECT_NEAR(labelMin, 0.9f, 0.01f);
    // Reached at 0.15 s of the timeline, which the ease moves later in real time.
    EXPECT_NEAR(firstAtPeak, RealTimeOf(0.15), 1.5 / 60);

    // Holds: the button between 0.15 and 0.2 of the timeline, the label between 0.13 and 0.24.
    struct Hold {
        double from, to;
        float button, label;
    };
    // Both holds overlap between 0.15 and 0.2 on the timeline. With a length of 0.42 s the ease
    // maps that to roughly 0.233 to 0.273 s of real time.
    const Hold hold{RealTimeOf(0.15), RealTimeOf(0.2), 1.05f, 1.0f};
    for (const auto& s : samples) {
        // A frame is trimmed from each end, so that a sample taken while a scale is still moving
        // is not held to the resting values.
        if (s.time > hold.from + 1.0 / 60 && s.time < hold.to - 1.0 / 60) {
            EXPECT_NEAR(s.button, hold.button, 1e-4f) << "at " << s.time;
            EXPECT_NEAR(s.label, hold.label, 1e-4f) << "at " << s.time;
        }
        // Recording goes on for 0.6 s, past the 0.42 s length, to show that both scales settle at
        // 1.
        if (s.time > Length + 1.0 / 60) {
            EXPECT_FLOAT_EQ(s.button, 1) << "at " << s.time;
            EXPECT_FLOAT_EQ(s.label, 1) << "at " << s.time;
        }
    }
}

TEST_F(Squash, APressRestartsFromScaleOne)
{
    // Cuts the first squash at about 0.25 s, in the middle of the button's hold at 1.05, so a
    // scale carried over into the second squash would show.
    PressAndRecord(RealTimeOf(0.17));
    ASSERT_NEAR(button->GetTransform().LocalScale().x, 1.05f, 1e-4f);
    const auto samples = PressAndRecord(0.6);
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(samples.front().button, 1.0f) << "the new squash dips first";
    EXPECT_FLOAT_EQ(samples.back().button, 1);
}

TEST_F(Squash, ANonInteractableButtonStaysStill)
{
    button->SetInteractable(false);
    for (const auto& s : PressAndRecord(0.3)) {
        EXPECT_FLOAT_EQ(s.button, 1);
        EXPECT_FLOAT_EQ(s.label, 1);
    }
}

} // namespace
} // namespace civic::game
