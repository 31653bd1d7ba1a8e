/*
 * Checks the helper that shows, hides, toggles and fades a panel through its canvas group. The
 * fixture places a panel with its own button over a full-screen background button, and TapPanel()
 * reports which of them took a tap, so input is tested by its effect as well as by the flags.
 * Fades are followed by counting frames, and the two frames of a tap count towards them. Later
 * tests destroy components during a fade, leave the group out, and turn on reduced motion.
 */
#include "kit/CanvasGroupUtilities.hpp"

#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace civic;
using engine::Button;
using engine::CanvasGroup;
using engine::RectTransform;
using kit::CanvasGroupUtilities;

namespace {

/// A full-screen button behind a panel that carries a canvas group, the utilities and a button of
/// its own, so that a tap shows which of the two took it.
class CanvasGroupPanel : public test::UiTest {
protected:
    CanvasGroupPanel()
    {
        auto& canvas = engine::CreateCanvas(App(), "Canvas");
        RectTransform& root = *canvas.GetRectTransform();
        // Created before the panel, so the panel lies over it and gets the first chance at a tap.
        background = &engine::CreateButton(root, "Background", "");
        engine::StretchToParent(*background->GetGameObject().GetTransformAs<RectTransform>());
        background->OnClick() += [this] { taps.push_back("background"); };

        panel = &engine::CreateRect(root, "Panel", {400, 400});
        group = &panel->GetGameObject().AddComponent<CanvasGroup>();
        utilities = &panel->GetGameObject().AddComponent<CanvasGroupUtilities>();
        panelButton = &engine::CreateButton(*panel, "PanelButton", "OK");
        // The button fills the panel, so a tap on the panel's middle is also a tap on the button.
        engine::StretchToParent(*panelButton->GetGameObject().GetTransformAs<RectTransform>());
        panelButton->OnClick() += [this] { taps.push_back("panel"); };
    }

    /// Taps the middle of the panel (two frames) and tells who took it.
    std::string TapPanel()
    {
        // Cleared first, so an earlier tap cannot be reported as the result of this one.
        taps.clear();
        test::Tap(App(), test::ScreenPointOf(*panel));
        return taps.empty() ? std::string("nobody") : taps.back();
    }

    Button* background = nullptr;
    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    CanvasGroupUtilities* utilities = nullptr;
    Button* panelButton = nullptr;
    std::vector<std::string> taps;
};

constexpr float Fade = 0.3f;
constexpr int FadeFrames = 18; // 0.3 s at 60 frames a second

} // namespace

TEST_F(CanvasGroupPanel, InstantShowAndHideSwitchAlphaAndInputTogether)
{
    EXPECT_EQ(utilities->CanvasGroup(), group);
    EXPECT_EQ(TapPanel(), "panel");

    utilities->HideGroup();
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(utilities->IsInteractable());
    EXPECT_FALSE(utilities->IsBlockingRaycasts());
    EXPECT_EQ(TapPanel(), "background"); // touches pass through a hidden panel

    // The first argument sets interactable and the second sets raycast blocking.
    utilities->ShowGroup(false, true);
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_FALSE(utilities->IsInteractable());
    EXPECT_TRUE(utilities->IsBlockingRaycasts());
    EXPECT_EQ(TapPanel(), "nobody"); // seen and blocking, but not interactable

    utilities->SetGroupVisibility(false);
    EXPECT_FALSE(utilities->IsVisible());
    utilities->SetGroupVisibility(true, true, false);
    EXPECT_TRUE(utilities->IsFullyVisible());
    EXPECT_TRUE(utilities->IsInteractable());
    EXPECT_FALSE(utilities->IsBlockingRaycasts());

    // Set on the group itself to get a state the helper did not make. SetInteractable() then has
    // to switch both flags on and leave the alpha of 0.4 alone.
    group->SetAlpha(0.4f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    utilities->SetInteractable();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.4f);
    EXPECT_TRUE(utilities->IsInteractable());
    EXPECT_TRUE(utilities->IsBlockingRaycasts());
}

TEST_F(CanvasGroupPanel, VisibleMeansAnyAlphaButZeroAndFullyVisibleMeansApproximatelyOne)
{
    struct Case {
        float Alpha;
        bool Visible;
        bool FullyVisible;
    };
    // The values around 1 bracket the tolerance: 0.999998 is 2e-6 short and fails, while 0.9999995
    // is 5e-7 short and passes. Visibility has no such tolerance, so even 1e-7 counts.
    const std::vector<Case> cases = {
        {0.0f, false, false},     {1e-7f, true, false},     {0.5f, true, false},
        {0.99f, true, false},     {0.999998f, true, false}, {0.9999995f, true, true},
        {1.0f, true, true},
    };
    for (const auto& c : cases) {
        group->SetAlpha(c.Alpha);
        EXPECT_EQ(utilities->IsVisible(), c.Visible) << c.Alpha;
        EXPECT_EQ(utilities->IsFullyVisible(), c.FullyVisible) << c.Alpha;
    }
}

TEST_F(CanvasGroupPanel, ToggleRoundsAlphaTiesToEvenThenShowsAHiddenPanelOrHidesAVisibleOne)
{
    struct Case {
        float Alpha;
        bool Shown;
    };
    // The alpha is rounded to decide the current state. 0.5 rounds to the even 0, counts as hidden
    // and gets shown, while 0.51 rounds to 1 and gets hidden.
    const std::vector<Case> cases = {{0.0f, true},   {0.49f, true}, {0.5f, true},
                                     {0.51f, false}, {0.6f, false}, {1.0f, false}};
    for (const auto& c : cases) {
        group->SetAlpha(c.Alpha);
        // Both flags start opposite to the expected result, so a toggle that left them untouched
        // would fail.
        group->SetInteractable(!c.Shown);
        group->SetBlocksRaycasts(!c.Shown);
        utilities->ToggleGroupVisibility();
        EXPECT_EQ(group->Alpha(), c.Shown ? 1.0f : 0.0f) << c.Alpha;
        EXPECT_EQ(group->Interactable(), c.Shown) << c.Alpha;
        EXPECT_EQ(group->BlocksRaycasts(), c.Shown) << c.Alpha;
    }

    group->SetAlpha(0.5f);
    // A tie counts as hidden, so this shows the panel, with the two arguments used as its input
    // flags.
    utilities->ToggleGroupVisibility(false, false);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(CanvasGroupPanel, AFadingOutPanelTakesTouchesUntilTheFadeEnds)
{
    // Starts as true, so only the callback can make the later check pass.
    bool interactableAtCompletion = true;
    int completions = 0;
    utilities->HideGroup(Fade, [&] {
        ++completions;
        interactableAtCompletion = utilities->IsInteractable();
    });
    EXPECT_EQ(group->Alpha(), 1); // the fade starts moving in the next frame

    Frames(4);
    EXPECT_GT(group->Alpha(), 0);
    EXPECT_LT(group->Alpha(), 1);
    EXPECT_EQ(TapPanel(), "panel");
    // 4 frames, 2 for the tap and 10 here make 16 of the fade's 18, so it must still be running.
    Frames(FadeFrames - 8);
    EXPECT_GT(group->Alpha(), 0);
    EXPECT_TRUE(utilities->IsInteractable());
    EXPECT_EQ(completions, 0);

    // Brings the total to 20 frames, two past the end of the fade.
    Frames(4);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(utilities->IsInteractable());
    EXPECT_FALSE(utilities->IsBlockingRaycasts());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(interactableAtCompletion); // HideGroup() runs before the caller's callback
    EXPECT_EQ(TapPanel(), "background");
}

TEST_F(CanvasGroupPanel, AFadingInPanelTakesTouchesFromTheFirstFrame)
{
    // Hidden at once, so the fade-in has the whole way from 0 to cover.
    utilities->HideGroup();
    int completions = 0;
    utilities->ShowGroup(Fade, [&] { ++completions; });
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_TRUE(utilities->IsInteractable());
    EXPECT_TRUE(utilities->IsBlockingRaycasts());
    EXPECT_EQ(TapPanel(), "panel"); // still nearly transparent

    Frames(FadeFrames);
    EXPECT_TRUE(utilities->IsFullyVisible());
    EXPECT_EQ(completions, 1);
}

TEST_F(CanvasGroupPanel, AFadeDiesWithItsGroupAndOutlivesTheUtilities)
{
    int completions = 0;
    utilities->HideGroup(Fade, [&] { ++completions; });
    Frames(2);
    // The helper goes two frames into the fade. The fade has to finish on the group all the same,
    // switching input off and calling back.
    App().Destroy(utilities);
    Frames(FadeFrames);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Interactable());
    EXPECT_EQ(completions, 1);

    auto& other = engine::CreateRect(*panel, "Other");
    auto& otherGroup = other.GetGameObject().AddComponent<CanvasGroup>();
    auto& otherUtilities = other.GetGameObject().AddComponent<CanvasGroupUtilities>();
    otherUtilities.HideGroup(Fade, [&] { ++completions; });
    Frames(2);
    // Now the group itself goes during the fade. The fade ends with it, and its callback must not
    // run, so the count stays at 1.
    App().Destroy(&otherGroup);
    Frames(FadeFrames);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(engine::Tweens::IsTweening(*group));
}

TEST_F(CanvasGroupPanel, WithoutACanvasGroupNothingHappens)
{
    auto& bare = engine::CreateRect(*panel, "Bare").GetGameObject().AddComponent<CanvasGroupUtilities>();
    bare.ShowGroup();
    bare.ShowGroup(Fade);
    bare.HideGroup();
    // The callback fails the test if it runs at all, so a missing group must not be treated as a
    // fade that has already finished.
    bare.HideGroup(Fade, [] { FAIL() << "no fade without a group"; });
    bare.ToggleGroupVisibility();
    bare.SetInteractable();
    // Waits out the length of a fade, in case one was started after all.
    Frames(FadeFrames + 2);
    EXPECT_EQ(bare.CanvasGroup(), nullptr);
    EXPECT_FALSE(bare.IsVisible());
    EXPECT_FALSE(bare.IsFullyVisible());
    EXPECT_FALSE(bare.IsInteractable());
    EXPECT_FALSE(bare.IsBlockingRaycasts());

    // A group added later is found on the next use.
    auto& late = bare.GetGameObject().AddComponent<CanvasGroup>();
    EXPECT_EQ(bare.CanvasGroup(), &late);
}

TEST_F(CanvasGroupPanel, WithReducedMotionFadesTakeAQuarterOfTheirLength)
{
    App().SetReducedMotion(true);
    int completions = 0;
    // Asks for 1.2 s, of which a quarter is 0.3 s or 18 frames. The 20 frames below cover that but
    // would be far too few for the full length.
    utilities->HideGroup(4 * Fade, [&] { ++completions; });
    Frames(FadeFrames + 2);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(completions, 1);
    utilities->ShowGroup(4 * Fade);
    Frames(FadeFrames + 2);
    EXPECT_TRUE(utilities->IsFullyVisible());
}
