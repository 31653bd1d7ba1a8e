#include "game/hiddenobjects/HiddenObjectsTutorial.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/hiddenobjects/HiddenObjectsTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

/// The lesson over a first zone of ten places, with its start and hint buttons and two buttons of
/// the rest of the screen, one of them switched off before the lesson.
class HiddenObjectsTutorialTest : public test::AppTest {
protected:
    HiddenObjectsTutorialTest()
    {
        world.AddZone(10);
        auto& canvas = *engine::CreateCanvas(App(), "Hud").GetRectTransform();
        start = &engine::CreateButton(canvas, "Start", "");
        hint = &engine::CreateButton(canvas, "Hint", "");
        other = &engine::CreateButton(canvas, "Shop", "");
        off = &engine::CreateButton(canvas, "Off", "");
        off->SetEnabled(false);
        trashButton = &App().CreateGameObject("TrashCashButton");
        tutorial = &App().CreateGameObject("Tutorial").AddComponent<HiddenObjectsTutorial>();
        tutorial->SetElements({.StartTutorial = start, .HintButton = hint, .HighlightController = {}, .GameplayUI = {}});
        auto elements = world.event->SceneElements();
        elements.Tutorial = tutorial;
        elements.TrashCashButton = trashButton;
        world.event->SetElements(std::move(elements));
        hint->OnClick().Add([this] { world.event->ShowHint(); });
        world.Wake(false);
    }

    HiddenObjectsEvent& Event() { return *world.event; }

    void Tap(HiddenObject& copy)
    {
        engine::PointerEventData data;
        copy.OnPointerClick(data);
    }

    /// Presses start and taps the two copies the lesson asks for, as a player would.
    void PlayThroughTheCopies()
    {
        start->OnClick().Invoke();
        for (int i = 0; i < 2; ++i) {
            App().StepFrames(2);
            const auto free = Event().OutData()->FreeCopies();
            ASSERT_FALSE(free.empty());
            Tap(*free.front());
            App().StepSeconds(2.2);
        }
    }

    test::HiddenObjectsTestWorld world{App()};
    HiddenObjectsTutorial* tutorial = nullptr;
    engine::Button* start = nullptr;
    engine::Button* hint = nullptr;
    engine::Button* other = nullptr;
    engine::Button* off = nullptr;
    engine::GameObject* trashButton = nullptr;
};

TEST_F(HiddenObjectsTutorialTest, PlayedToItsEndItIsPassedAndGivesEveryButtonBackAsItWas)
{
    EXPECT_FALSE(trashButton->ActiveSelf()) << "hidden until the lesson is passed";
    Event().StartEvent(false);
    ASSERT_TRUE(tutorial->IsRunning());
    EXPECT_TRUE(start->GetGameObject().ActiveSelf());
    EXPECT_TRUE(start->Enabled());
    EXPECT_FALSE(other->Enabled());
    EXPECT_FALSE(hint->Enabled());

    // The clock holds from the first step: the lesson may wait for its start as long as it likes.
    App().StepSeconds(test::HiddenObjectsTestWorld::Duration + 5);
    EXPECT_FLOAT_EQ(Event().OutData()->TimeRemaing, test::HiddenObjectsTestWorld::Duration);

    start->OnClick().Invoke();
    App().StepFrames(2);
    const auto copies = world.Copies();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_TRUE(copies[0]->Interactable());
    EXPECT_FALSE(copies[1]->Interactable());
    Tap(*copies[1]);
    EXPECT_TRUE(Event().OutData()->Pending.empty()) << "a copy not asked for ignores the tap";

    Tap(*copies[0]);
    App().StepSeconds(2.2);
    const auto second = Event().OutData()->FreeCopies();
    ASSERT_EQ(second.size(), 2u);
    Tap(*second.front());
    App().StepSeconds(2.2);

    ASSERT_TRUE(hint->Enabled()) << "the hint lesson";
    EXPECT_FALSE(other->Enabled());
    const float clock = Event().OutData()->TimeRemaing;
    App().StepSeconds(3);
    EXPECT_FLOAT_EQ(Event().OutData()->TimeRemaing, clock) << "held while the hint button is asked for";
    hint->OnClick().Invoke();
    App().StepSeconds(0.5);

    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(Event().IsTutorialPassed());
    EXPECT_TRUE(SaveManager::GetHiddenObjectsTutorialPassed());
    EXPECT_TRUE(trashButton->ActiveSelf());
    EXPECT_TRUE(other->Enabled());
    EXPECT_TRUE(hint->Enabled());
    EXPECT_FALSE(off->Enabled()) << "switched off before, switched off after";
    ASSERT_EQ(Event().OutData()->HiddenObjects.size(), 1u);
    EXPECT_TRUE(Event().OutData()->HiddenObjects.front()->IsHintShown());
    EXPECT_TRUE(Event().OutData()->HiddenObjects.front()->Interactable());
    App().StepSeconds(1);
    EXPECT_LT(Event().OutData()->TimeRemaing, clock) << "the third copy is found with the clock running";
}

TEST_F(HiddenObjectsTutorialTest, ASecondStartWhileOneRunsChangesNothing)
{
    Event().StartEvent(false);
    // A second start would cache the buttons the first one switched off.
    tutorial->StartTutorial();
    Event().StartEvent(true);
    PlayThroughTheCopies();
    hint->OnClick().Invoke();
    App().StepSeconds(0.5);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(other->Enabled());
    EXPECT_TRUE(start->Enabled());
}

TEST_F(HiddenObjectsTutorialTest, AnEventThatLeavesTheMapEndsTheLessonUnpassedWithEverythingGivenBack)
{
    Event().StartEvent(false);
    start->OnClick().Invoke();
    App().StepFrames(2);
    ASSERT_FALSE(other->Enabled());

    Event().StopEvent(); // the crate board opening, say
    App().StepFrames(2);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_FALSE(Event().IsTutorialPassed());
    EXPECT_TRUE(other->Enabled());
    EXPECT_TRUE(hint->Enabled());
    EXPECT_FALSE(off->Enabled());
    EXPECT_FALSE(start->GetGameObject().ActiveSelf());
    EXPECT_FALSE(trashButton->ActiveSelf());

    // The next event is the lesson again.
    Event().StartEvent(false);
    EXPECT_TRUE(tutorial->IsRunning());
}

TEST_F(HiddenObjectsTutorialTest, WithNoHintLeftTheHintLessonIsSkipped)
{
    Event().StartEvent(false);
    Event().SetHintCount(0);
    PlayThroughTheCopies();
    App().StepSeconds(0.5);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(Event().IsTutorialPassed());
    EXPECT_TRUE(other->Enabled());
}

} // namespace
} // namespace civic::game
