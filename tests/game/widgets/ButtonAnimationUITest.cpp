/*
 * Taps a button that carries skeleton art and checks which animation and skin the widget shows,
 * for a plain button and for a task button with states. The fixture wires the widget to button and
 * art while the object is inactive, then activates it and notes where to tap. Tests change the
 * widget's state, send real taps at that point and read the result from the art, the label and the
 * button's click listeners.
 */
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/widgets/ButtonTaskAnimationUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/hud/HudTestArt.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace civic::game {
namespace {

class ButtonArt : public test::UiTest {
protected:
    /// A button with art, whose widget `T` is wired before it wakes.
    template <class T>
    T& MakeWidget()
    {
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        button = &engine::CreateButton(canvas, "Button", "");
        engine::GameObject& object = button->GetGameObject();
        object.SetActive(false);
        art = &test::AddWidgetArt(object);
        auto& widget = object.AddComponent<T>();
        widget.SetButton(button);
        widget.SetButtonArt(art);
        // The branch is compiled only for the task widget, so the plain one needs no such setter.
        // It relies on the factory giving the button a child called Label, since the result of the
        // search is dereferenced unchecked.
        if constexpr (std::is_same_v<T, ButtonTaskAnimationUI>)
            widget.SetButtonText(object.GetTransform().Find("Label")->GetGameObject().template GetComponent<engine::Text>());
        object.SetActive(true);
        // Worked out once, after activation. A test that moved the button would have to compute it
        // again.
        point = test::ScreenPointOf(*object.GetTransformAs<engine::RectTransform>());
        return widget;
    }

    void Tap() { test::Tap(App(), point); }

    engine::Button* button = nullptr;
    engine::SkeletonAnimation* art = nullptr;
    engine::Vec2 point;
};

TEST_F(ButtonArt, PressPlaysOnceThenIdleAfterThePressLength)
{
    auto& widget = MakeWidget<ButtonAnimationUI>();
    EXPECT_EQ(test::Playing(*art), "idle (loop)");
    EXPECT_FLOAT_EQ(widget.AnimationDuration(), test::PressLength) << "the art's own press length";

    Tap();
    EXPECT_EQ(test::Playing(*art), "press");
    // The two checks bracket the press length: still pressing at 13 / 60 = 0.217 s, back to idle
    // at 16 / 60 = 0.267 s.
    Frames(13); // 0.217 s after the click
    EXPECT_EQ(test::Playing(*art), "press");
    Frames(3); // 0.267 s
    EXPECT_EQ(test::Playing(*art), "idle (loop)");
}

TEST_F(ButtonArt, SkinShowsWhetherTheButtonCanBeUsed)
{
    auto& widget = MakeWidget<ButtonAnimationUI>();
    // The widget passes the flag on to the button, so the skin and the button's real state cannot
    // drift apart in this check.
    widget.SetInteractable(false);
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(test::SkinOf(*art), "warrior");
    Tap();
    EXPECT_EQ(test::Playing(*art), "idle (loop)") << "an unusable button does not press";

    widget.SetInteractable(true);
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(test::SkinOf(*art), "food");
}

TEST_F(ButtonArt, DisabledItLeavesTheClickListeners)
{
    auto& widget = MakeWidget<ButtonAnimationUI>();
    // The button itself stays usable, so a tap still clicks it. Only the widget's own listener is
    // gone, and enabling must attach it again.
    widget.SetEnabled(false);
    Tap();
    EXPECT_EQ(test::Playing(*art), "idle (loop)");
    widget.SetEnabled(true);
    Tap();
    EXPECT_EQ(test::Playing(*art), "press");
}

TEST_F(ButtonArt, TaskButtonStatesSetInteractabilitySkinAndText)
{
    auto& widget = MakeWidget<ButtonTaskAnimationUI>();
    auto* label = widget.ButtonText();
    EXPECT_EQ(label->GetText(), "Claim") << "enabled in its default state, a claim that cannot be pressed";
    EXPECT_FALSE(button->Interactable());

    struct Row {
        ButtonState state;
        bool interactable;
        const char* skin;
        const char* text;
    };
    // The order matters for the last row: an unknown state changes nothing, so it expects what
    // ClaimAvailable left just before it.
    const std::vector<Row> rows{
        {ButtonState::Go, true, "yellow", "Go"},
        {ButtonState::ClaimUnavailable, false, "grey", "Claim"},
        {ButtonState::ClaimAvailable, true, "green", "Claim"},
        {static_cast<ButtonState>(7), true, "green", "Claim"}, // unknown: unchanged
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.skin);
        // The empty delegate means no action, since this test looks only at appearance and
        // usability.
        widget.SetState(row.state, {});
        EXPECT_EQ(button->Interactable(), row.interactable);
        EXPECT_EQ(test::SkinOf(*art), row.skin);
        EXPECT_EQ(label->GetText(), row.text);
    }
}

TEST_F(ButtonArt, TaskButtonActionIsReplacedNotAdded)
{
    auto& widget = MakeWidget<ButtonTaskAnimationUI>();
    std::vector<std::string> calls;
    // Kept as named delegates so that the listener list can be asked for them later.
    const engine::Delegate<void()> claim([&calls] { calls.push_back("claim"); });
    const engine::Delegate<void()> go([&calls] { calls.push_back("go"); });

    widget.SetState(ButtonState::ClaimUnavailable, claim);
    EXPECT_TRUE(button->OnClick().Contains(claim)) << "attached to a button that cannot be clicked";
    Tap();
    EXPECT_TRUE(calls.empty());

    // Setting a state first takes off the previous action. Were it merely added, this tap would
    // record claim as well as go.
    widget.SetState(ButtonState::ClaimAvailable, go);
    EXPECT_FALSE(button->OnClick().Contains(claim));
    Tap();
    EXPECT_EQ(calls, std::vector<std::string>{"go"});
    EXPECT_EQ(test::Playing(*art), "press");

    // An empty action must still remove go, so the tap leaves the list with its single entry.
    widget.SetState(ButtonState::ClaimAvailable, {});
    Tap();
    EXPECT_EQ(calls, std::vector<std::string>{"go"}) << "no action attaches nothing";
}

} // namespace
} // namespace civic::game
