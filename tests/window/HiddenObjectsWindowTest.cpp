/*
 * Plays the hidden-objects event in a game window through taps, and checks its state, panels and
 * save flag after stepping the app's time. The fixture opens the window, then a test calls Load to
 * write the save flags and load the scene, and only then starts the event by hand. From there the
 * tests cover winning by finding the copies, letting the clock run out, and playing the lesson.
 * Tap positions are worked out from the live scene, so they depend on where the camera is at that
 * moment.
 */
#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/hiddenobjects/HiddenObjectsTutorial.hpp"
#include "game/hiddenobjects/UIHiddenObjectHeader.hpp"
#include "game/hiddenobjects/UIHiddenObjectsAnimations.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"

#include <gtest/gtest.h>

using namespace civic;
using game::HiddenObjectsEvent;

namespace {

class HiddenObjectsInWindow : public test::GameWindowTest {
protected:
    void SetUp() override { OpenWindow(); }

    /// A later launch with the main tutorial behind it, and the hidden-objects lesson too unless
    /// `lessonPassed` is false; the preview pan is over when this returns.
    void Load(bool lessonPassed)
    {
        // The flags are written before the scene loads, so the game starts up already seeing them.
        game::SaveManager::SetFirstTimePassed();
        game::SaveManager::SetTutorialPassed();
        if (lessonPassed)
            game::SaveManager::SetHiddenObjectsTutorialPassed();
        app->LoadSceneNow(game::GameplaySceneIndex);
        app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 0.5);
    }

    // The instance is dereferenced unchecked, so call this only once Load has run.
    HiddenObjectsEvent& Event() { return *HiddenObjectsEvent::Instance(); }

    /// Where a world object shows in the window.
    engine::Vec2 OnScreen(const engine::Component& object)
    {
        return engine::Camera::MainOf(*app)->WorldToScreenPoint(object.GetTransform().Position()).XY();
    }

    // Overload for buttons: the point comes from the button's UI rectangle instead of a world
    // position put through the main camera.
    engine::Vec2 OnScreen(const engine::Button& button)
    {
        return test::ScreenPointOf(*button.GetGameObject().GetTransformAs<engine::RectTransform>());
    }

    /// Taps the first copy still to find that is not flying, after the camera has settled on it.
    void TapNextCopy()
    {
        const auto free = Event().OutData()->FreeCopies();
        // A fatal assertion in a helper returns from the helper only; the calling test carries on.
        ASSERT_FALSE(free.empty());
        Event().ShowHint();
        app->StepSeconds(0.6);
        // The point is computed after the wait, because the hint moves the camera and an earlier
        // point would miss the copy.
        Tap(OnScreen(*free.front()));
    }
};

TEST_F(HiddenObjectsInWindow, AnEventRunsWithItsHeaderAndAHintAndIsWonByTaps)
{
    Load(true);
    Event().StartEvent(false);
    app->StepSeconds(2);
    const auto* data = Event().OutData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ObjectsToFind, 3) << "one zone open: three copies";
    ASSERT_TRUE(Event().ShowHint());
    app->StepSeconds(0.8);
    test::KeepScreenshot(*app, "hidden-objects-event.png");
    EXPECT_TRUE(Event().SceneElements().Header->IsShown());
    EXPECT_EQ(Event().SceneElements().Header->SceneElements().ObjectsProgressionLabel->GetText(), "0/3");

    const double cash = game::GameplayManager::Instance()->CurrencyAmount();
    // OutData becomes null once the event ends, so the condition stops the loop before TapNextCopy
    // would dereference it. Each pass steps 0.6 + 0.2 seconds, 2.4 in all for three copies.
    for (int i = 0; i < 3 && Event().OutData(); ++i) {
        TapNextCopy();
        app->StepSeconds(0.2);
    }
    app->StepSeconds(1.4);
    EXPECT_EQ(Event().OutData(), nullptr) << "all three found";
    EXPECT_TRUE(Event().SceneElements().Animations->IsWinVisible());
    test::KeepScreenshot(*app, "hidden-objects-win.png");
    EXPECT_GT(game::GameplayManager::Instance()->CurrencyAmount(), cash) << "the reward is paid";
}

TEST_F(HiddenObjectsInWindow, TheClockRunsOutAndTheLosePanelOpens)
{
    Load(true);
    // A short clock, so the test does not wait out a real one.
    Event().SetEventDuration(4);
    Event().StartEvent(false);
    app->StepSeconds(Event().EventDuration() + 1.5);
    ASSERT_TRUE(Event().IsTimedOut());
    EXPECT_TRUE(Event().SceneElements().Animations->IsLoseVisible());
    test::KeepScreenshot(*app, "hidden-objects-lose.png");
    // Nothing is tapped here, so the time for choosing lapses by itself.
    app->StepSeconds(game::UIHiddenObjectsAnimations::LoseChoiceSeconds + 0.5);
    EXPECT_EQ(Event().OutData(), nullptr) << "left alone, the panel closed and the event ended";
}

TEST_F(HiddenObjectsInWindow, TheLessonIsPlayedByTapsToItsEnd)
{
    // With the lesson flag left unset, starting the event also starts the tutorial.
    Load(false);
    Event().StartEvent(false);
    app->StepSeconds(2);
    auto& tutorial = *Event().SceneElements().Tutorial;
    ASSERT_TRUE(tutorial.IsRunning());
    const auto& elements = tutorial.SceneElements();
    ASSERT_TRUE(elements.StartTutorial->GetGameObject().ActiveInHierarchy());
    test::KeepScreenshot(*app, "hidden-objects-tutorial.png");

    Tap(OnScreen(*elements.StartTutorial));
    // The taps are made directly because TapNextCopy would show a hint before the lesson reaches
    // its hint button. The free copies are fetched anew on each pass, since the previous tap
    // changes them.
    for (int copy = 0; copy < 2; ++copy) {
        app->StepSeconds(1);
        const auto free = Event().OutData()->FreeCopies();
        ASSERT_FALSE(free.empty());
        Tap(OnScreen(*free.front()));
        app->StepSeconds(2.5);
    }
    ASSERT_TRUE(elements.HintButton->Enabled()) << "the hint lesson asks for the hint button";
    Tap(OnScreen(*elements.HintButton));
    app->StepSeconds(1);
    EXPECT_FALSE(tutorial.IsRunning());
    EXPECT_TRUE(game::SaveManager::GetHiddenObjectsTutorialPassed());
    ASSERT_NE(Event().OutData(), nullptr);
    // Three copies less the two tapped leaves one.
    ASSERT_EQ(Event().OutData()->HiddenObjects.size(), 1u);
    EXPECT_TRUE(Event().OutData()->HiddenObjects.front()->IsHintShown()) << "the last copy carries the hint";
}

} // namespace
