/*
 * Checks the tutorial manager's steps on a small hand-built scene, without the real game around
 * it. Tests drive it through the signals it listens to: forced touches on the stations, the
 * fleet's unload event, button clicks, the shop's purchase event and pop-ups opening or closing.
 * They then read its state, the visibility of HUD pieces and the mayor's words. Much of the
 * checking concerns steps asked for too early or behind an open pop-up, which have to be held and
 * then run. Two fixture helpers play up to the third and fourth steps, the later one building on
 * the earlier.
 */
#include "game/tutorial/TutorialManager.hpp"

#include "engine/GameObject.hpp"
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
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/input/TouchableObject.hpp"
#include "game/save/SaveManager.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "game/traffic/Fleet.hpp"
#include "game/tutorial/TaskHandPointerUI.hpp"
#include "game/tutorial/TutorialMayorPanelUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using State = TutorialManager::TutorialState;
using engine::GameObject;
using engine::Vec2;

/// A 1080×1920 screen with a main camera at the origin (192 pixels a world unit) and its gestures;
/// the recycling station at world (1, 2) and the police station at (3, 6), each a touch target; an
/// overlay canvas with the HUD pieces the tutorial switches (a top bar with a cash counter and two
/// more, a level bar, the shop and task buttons, a policy button), the tutorial's pointers and the
/// mayor; the station panel, the shop, the task panel and one other pop-up; the fleet; and the
/// tutorial manager wired to all of it.
class Tutorial : public test::UiTest {
public:
    // The camera is a reference and so has to be bound here; the other members are pointers filled
    // in the body. Each piece is created before it goes into `e`, which is moved into the manager
    // at the end.
    Tutorial() : camera(test::CreateMainCamera(App()))
    {
        gestures = &camera.GetGameObject().AddComponent<WorldMapCameraPinchZoom>();
        engine::Canvas& canvas = engine::CreateCanvas(App(), "Tutorial");
        auto& root = *canvas.GetRectTransform();

        TutorialManager::Elements e;
        e.Canvas = &root;
        // Steps count from 1 while the array counts from 0, so step 1 fills Mayor[0]. Each step
        // gets its own words, which is how MayorSays tells them apart.
        for (int step = 1; step <= TutorialManager::Steps; ++step)
            e.Mayor[static_cast<std::size_t>(step - 1)] = {.Sprite = "mayor", .Speech = Speech(step)};
        e.TopPanel = &Object(root, "TopPanel");
        cash = &Object(*e.TopPanel->GetTransformAs<engine::RectTransform>(), "Cash");
        e.TopPanelFirstTutorialChildren = {cash};
        e.TopPanelChildren = {&Object(root, "Gems"), &Object(root, "LevelBar")};
        shopButton = &engine::CreateButton(root, "ShopButton", "Shop");
        e.BottomPanelTutorialChildren = {&shopButton->GetGameObject()};
        e.UpgradeButton = shopButton;
        e.TaskObject = &Object(root, "TaskButton");
        e.PolicyButton = &Object(root, "Boost");

        pointer = &engine::CreateRect(root, "StationPointer");
        e.RecycleLocationBuyPanel = pointer;
        e.UpgradeButtonPanel = &Object(root, "ShopPointer");
        e.PoliceArrow = &Object(root, "PoliceArrow");
        e.TaskPanel = &Object(root, "TaskHint");
        hand = &e.TaskPanel->AddComponent<TaskHandPointerUI>();
        recycling = &Station("Recycling", {1, 2});
        police = &Station("Police", {3, 6});
        e.RecycleLocationTouchPanel = recycling;
        e.PoliceStation = &police->GetTransform();
        e.PoliceLocationTouchableObject = police;
        mayor = &Mayor(root);
        e.MayorPanel = mayor;

        stationPanel = &App().CreateGameObject("StationPanel").AddComponent<StationPanelUI>();
        shop = &PopUp("Shop").GetGameObject().AddComponent<UpgradesItemMenuUI>();
        // PopUp already put the utilities on this object, so the panel is given the ones beside
        // it. The task panel below is wired the same way.
        shop->SetCanvasGroup(shop->GetComponent<kit::CanvasGroupUtilities>());
        tasks = &PopUp("TaskPanel").GetGameObject().AddComponent<TaskPanelUI>();
        tasks->SetCanvasGroupUtilities(tasks->GetComponent<kit::CanvasGroupUtilities>());
        other = &PopUp("WelcomeBack");
        e.StationPanel = stationPanel;
        e.UpgradesMenu = shop;
        e.TasksPanel = tasks;
        e.OtherPopUps = {other};
        fleet = &App().CreateGameObject("Fleet").AddComponent<Fleet>();
        e.Fleet = fleet;

        GameObject& object = App().CreateGameObject("TutorialManager");
        // The object stays inactive while the component is added and wired, so the manager wakes
        // with all its elements set and not with empty ones.
        object.SetActive(false);
        tutorial = &object.AddComponent<TutorialManager>();
        tutorial->SetElements(std::move(e));
        object.SetActive(true);
        // These two calls bring the scene to the point before the first step, with the HUD pieces
        // hidden. The manager still reports itself as running afterwards, as the first test
        // checks.
        tutorial->TurnOff();
        tutorial->TurnOffUI();
        Frames(1);
    }

    void StepSeconds(double seconds) { App().StepSeconds(seconds); }
    static std::string Speech(int step) { return "step " + std::to_string(step); }

    GameObject& Object(engine::RectTransform& parent, std::string name)
    {
        return engine::CreateRect(parent, std::move(name)).GetGameObject();
    }

    // The collider is added first, so it is there when the touch component arrives. Tests use
    // CustomForcedTouch, so no simulated finger has to hit the box.
    TouchableObject& Station(std::string name, Vec2 at)
    {
        auto& object = App().CreateGameObject(std::move(name));
        object.GetTransform().SetPosition({at, 0});
        object.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
        return object.AddComponent<TouchableObject>();
    }

    // Built while inactive so that the panel component does not wake before SetElements. It also
    // sets the fixture's `speech`, which MayorSays reads, so it must run before any test asks what
    // the mayor says. BgButton is left empty, which makes Close the one button wired.
    TutorialMayorPanelUI& Mayor(engine::RectTransform& root)
    {
        auto& panelRoot = engine::CreateRect(root, "Mayor");
        panelRoot.GetGameObject().SetActive(false);
        auto& image = engine::CreateImage(panelRoot, "Picture");
        speech = &engine::CreateText(*image.GetRectTransform(), "Speech", "");
        auto& background = engine::CreateRect(panelRoot, "Background");
        auto& close = engine::CreateButton(*image.GetRectTransform(), "Close", "OK");
        auto& panel = panelRoot.GetGameObject().AddComponent<TutorialMayorPanelUI>();
        panel.SetElements({.MayorImage = &image, .Speech = speech, .BackgroundPanel = &background, .BgButton = {},
                           .CloseButton = &close});
        panelRoot.GetGameObject().SetActive(true);
        return panel;
    }

    // Starts fully transparent, as a closed pop-up. Callers add their own panel component to the
    // same object afterwards.
    kit::CanvasGroupUtilities& PopUp(std::string name)
    {
        auto& object = App().CreateGameObject(std::move(name));
        object.AddComponent<engine::CanvasGroup>().SetAlpha(0);
        return object.AddComponent<kit::CanvasGroupUtilities>();
    }

    // Looks at the object's own switch and ignores its parents. The cash counter under a hidden
    // top panel therefore counts as hidden only if it was switched off itself.
    bool Shown(const engine::Ref<GameObject>& object) const { return object && object->ActiveSelf(); }
    bool PointerShown() const { return pointer->GetGameObject().ActiveSelf(); }
    const TutorialManager::Elements& Parts() const { return tutorial->GetElements(); }
    /// The mayor shows the words of `step`.
    bool MayorSays(int step) const { return mayor->IsShowing() && speech->GetText() == Speech(step); }

    // Acts as the fleet reporting a delivery. The argument counts the loops before it, so 0 is the
    // first delivery, which asks for the second step, and 1 is the second delivery, which asks for
    // the third.
    void Unload(int loopsBefore) { fleet->WhenTutorialUnload().Invoke(loopsBefore); }
    /// The first step, the station touched, the first delivery and the second touch: the third step
    /// comes with the second delivery.
    void PlayToTheThirdStep()
    {
        // The order matters: the first touch must precede the first delivery, or the second step
        // would only be recorded. The 0.3 seconds let the camera pan finish and the pointer
        // return, and the state becomes Second by the second touch. A failed ASSERT leaves this
        // helper but not the test that called it.
        tutorial->ShowFirstTutorial();
        recycling->CustomForcedTouch();
        Unload(0);
        App().StepSeconds(0.3);
        ASSERT_TRUE(PointerShown());
        recycling->CustomForcedTouch();
        ASSERT_EQ(tutorial->State(), State::Second);
        Unload(1);
        ASSERT_EQ(tutorial->State(), State::Third);
    }
    /// The shop opened from its pointer and the tutorial upgrade bought there: the fourth step.
    void PlayToTheFourthStep()
    {
        // Asking this early leaves the purchase as the last missing condition, so the buy event
        // below is what starts the fourth step.
        tutorial->ShowFourthTutorial(); // the tutorial station became affordable
        PlayToTheThirdStep();
        shopButton->OnClick().Invoke();
        shop->OnTutorialUpgradeItemBuy().Invoke();
        // The police arrow appears only after the camera pan, so time has to pass before it is
        // checked.
        App().StepSeconds(0.3);
        ASSERT_EQ(tutorial->State(), State::Fourth);
        ASSERT_TRUE(Shown(Parts().PoliceArrow));
    }

    // The application owns the objects behind these members; the fixture just points at them. The
    // pointers are null until the constructor fills them.
    engine::Camera& camera;
    WorldMapCameraPinchZoom* gestures = nullptr;
    GameObject* cash = nullptr;
    engine::Button* shopButton = nullptr;
    engine::RectTransform* pointer = nullptr;
    TaskHandPointerUI* hand = nullptr;
    TouchableObject* recycling = nullptr;
    TouchableObject* police = nullptr;
    TutorialMayorPanelUI* mayor = nullptr;
    engine::Text* speech = nullptr;
    StationPanelUI* stationPanel = nullptr;
    UpgradesItemMenuUI* shop = nullptr;
    TaskPanelUI* tasks = nullptr;
    kit::CanvasGroupUtilities* other = nullptr;
    Fleet* fleet = nullptr;
    TutorialManager* tutorial = nullptr;
};

TEST_F(Tutorial, TheFirstStepBringsTheTopBarAndPointsAtTheStationWhereTheCameraShowsIt)
{
    EXPECT_TRUE(tutorial->IsRunning());
    // `cash` is wrapped in a reference because the elements of a braced list must share one type.
    for (const auto& hidden : {Parts().TopPanel, Parts().TaskObject, Parts().PolicyButton, engine::Ref<GameObject>(cash),
                               Parts().TopPanelChildren[0], Parts().BottomPanelTutorialChildren[0]})
        EXPECT_FALSE(Shown(hidden)) << hidden->Name();
    EXPECT_FALSE(PointerShown());

    tutorial->ShowFirstTutorial();
    EXPECT_EQ(tutorial->State(), State::First);
    EXPECT_TRUE(Shown(Parts().TopPanel));
    EXPECT_TRUE(cash->ActiveSelf());
    EXPECT_FALSE(Shown(Parts().TopPanelChildren[0])) << "the rest of the top bar waits";
    EXPECT_TRUE(MayorSays(1));
    ASSERT_TRUE(PointerShown());
    // World (1, 2) shows 192 and 384 pixels right of and above the centre of a screen the canvas covers.
    EXPECT_NEAR(pointer->AnchoredPosition().x, 192, 0.01f);
    EXPECT_NEAR(pointer->AnchoredPosition().y, 384, 0.01f);

    // Asking again must not restart the step or move the state on.
    tutorial->ShowFirstTutorial();
    EXPECT_EQ(tutorial->State(), State::First) << "only once";
    recycling->CustomForcedTouch();
    EXPECT_TRUE(tutorial->IsRecycleLocationTouched());
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(tutorial->State(), State::First) << "the second step has not come yet";
}

TEST_F(Tutorial, BothUnloadsBeforeTheFirstTouchWaitForItAndItRunsStepsTwoAndThree)
{
    tutorial->ShowFirstTutorial();
    Unload(0);
    Unload(1);
    EXPECT_EQ(tutorial->State(), State::First);
    EXPECT_TRUE(tutorial->IsSecondTutorialRequested());
    EXPECT_TRUE(tutorial->IsThirdTutorialRequested());
    EXPECT_TRUE(MayorSays(1)) << "only recorded";
    // The second step switches the gestures off, so finding them on confirms that it has not
    // begun.
    ASSERT_TRUE(gestures->Activated());

    recycling->CustomForcedTouch();
    EXPECT_EQ(tutorial->State(), State::Third) << "the touch moves to the second step and runs the third";
    EXPECT_TRUE(Shown(Parts().UpgradeButtonPanel));
    EXPECT_TRUE(Shown(Parts().BottomPanelTutorialChildren[0]));
    EXPECT_TRUE(MayorSays(3));
    EXPECT_FALSE(PointerShown());

    // The third step speaks at once, while the second still waits for its camera pan. The mayor
    // therefore says 3 first and 2 afterwards, though the state stays Third. The extra 0.02
    // seconds carry the clock just past the wait.
    App().StepSeconds(TutorialManager::CameraPanWait + 0.02);
    EXPECT_TRUE(MayorSays(2)) << "the rest of the second step still runs";
    EXPECT_FALSE(gestures->Activated());
    EXPECT_TRUE(PointerShown());
    EXPECT_EQ(tutorial->State(), State::Third);
    recycling->CustomForcedTouch();
    EXPECT_EQ(tutorial->State(), State::Third) << "a touch no longer moves it back";
}

TEST_F(Tutorial, TheFourthStepAskedForEarlyWaitsForTheTutorialUpgrade)
{
    tutorial->ShowFourthTutorial();
    EXPECT_TRUE(tutorial->IsFourthTutorialRequested());
    PlayToTheThirdStep();
    EXPECT_TRUE(Shown(Parts().UpgradeButtonPanel));

    // Opening the shop takes its pointer away but does not count as buying, so the state must hold
    // through the following second.
    shopButton->OnClick().Invoke();
    EXPECT_FALSE(Shown(Parts().UpgradeButtonPanel));
    gestures->Activate(); // as the shop gives them back when it closes
    App().StepSeconds(1);
    EXPECT_EQ(tutorial->State(), State::Third) << "nothing bought yet";

    // With the request already recorded, the purchase changes the state immediately; the mayor,
    // the arrow and the disabled shop button follow after the pan.
    shop->OnTutorialUpgradeItemBuy().Invoke();
    EXPECT_EQ(tutorial->State(), State::Fourth);
    EXPECT_FALSE(Shown(Parts().PoliceArrow)) << "the camera pans first";
    App().StepSeconds(TutorialManager::CameraPanWait + 0.02);
    EXPECT_TRUE(MayorSays(4));
    EXPECT_TRUE(Shown(Parts().PoliceArrow));
    EXPECT_FALSE(shopButton->Enabled());
    EXPECT_FALSE(gestures->Activated());

    // This touch saves the tutorial as passed, although the fifth step is still to come. A player
    // who quits now will not get the tutorial again.
    police->CustomForcedTouch();
    EXPECT_EQ(tutorial->State(), State::Fifth);
    EXPECT_TRUE(SaveManager::IsTutorialPassed());
    EXPECT_FALSE(Shown(Parts().PoliceArrow));
    EXPECT_TRUE(shopButton->Enabled());
    for (const auto& child : Parts().TopPanelChildren)
        EXPECT_TRUE(Shown(child)) << child->Name();
    EXPECT_TRUE(Shown(Parts().PolicyButton));
    EXPECT_FALSE(Shown(Parts().TaskObject)) << "the task button waits for the fifth step";
}

TEST_F(Tutorial, TheFifthStepComesSeventySecondsAfterThePoliceTouchAndItsCloseEndsTheTutorialOnce)
{
    PlayToTheFourthStep();
    int passed = 0;
    tutorial->Passed().Add([&passed] { ++passed; });
    police->CustomForcedTouch();
    // Stops 0.1 seconds short of the delay, then moves 0.2 further, so the two checks lie 0.1
    // seconds either side of the moment the step is due.
    App().StepSeconds(TutorialManager::FifthTutorialDelay - 0.1);
    EXPECT_FALSE(Shown(Parts().TaskObject));
    App().StepSeconds(0.2);
    EXPECT_TRUE(Shown(Parts().TaskObject));
    EXPECT_TRUE(Shown(Parts().TaskPanel));
    EXPECT_TRUE(hand->IsBouncing());
    EXPECT_TRUE(MayorSays(5));
    EXPECT_TRUE(tutorial->IsRunning());

    // The task panel is opened and closed again because its closing, not its opening, ends the
    // tutorial.
    tasks->ShowPanel();
    Frames(2);
    tasks->HidePanel();
    EXPECT_EQ(passed, 1);
    EXPECT_TRUE(tutorial->HasEnded());
    EXPECT_FALSE(tutorial->IsRunning());
    // A second round of opening and closing would raise the count to 2 if the manager still
    // reacted to the panel.
    App().StepSeconds(0.5);
    tasks->ShowPanel();
    Frames(2);
    tasks->HidePanel();
    EXPECT_EQ(passed, 1) << "the end comes once";
}

/// A pop-up a step has to wait for: how to open it and how to close it.
struct PopUpCase {
    // Also used as the suffix of the generated test names, so it must be unique and hold no spaces
    // or punctuation.
    const char* name;
    // Both actions receive the fixture as an argument because the cases are made before a scene
    // exists.
    std::function<void(Tutorial&)> open;
    std::function<void(Tutorial&)> close;
};

// gtest finds this overload by its name and parameter type and uses it to print a case in
// messages; otherwise it would print the raw bytes of the struct.
void PrintTo(const PopUpCase& popUp, std::ostream* out) { *out << popUp.name; }

// Called while tests are being registered as well as inside one, so it may only build lambdas and
// must not touch a scene.
std::vector<PopUpCase> PopUpCases()
{
    return {
        {"StationPanel", [](Tutorial& t) { t.stationPanel->Show(); }, [](Tutorial& t) { t.stationPanel->Hide(); }},
        {"Shop", [](Tutorial& t) { t.shop->ShowPanel(); }, [](Tutorial& t) { t.shop->HidePanel(); }},
        {"TaskPanel", [](Tutorial& t) { t.tasks->ShowPanel(); },
         [](Tutorial& t) {
             t.tasks->HidePanel();
             t.StepSeconds(0.3); // its fade
         }},
        {"AnotherPopUp", [](Tutorial& t) { t.other->ShowGroup(); }, [](Tutorial& t) { t.other->HideGroup(); }},
    };
}

TEST_F(Tutorial, TheThirdStepWaitsBehindEveryOpenPopUpUntilTheLastCloses)
{
    tutorial->ShowFirstTutorial();
    recycling->CustomForcedTouch();
    Unload(0);
    App().StepSeconds(0.3);
    recycling->CustomForcedTouch();
    // Clears the earlier speech, so any words that appear later must come from the third step.
    mayor->HideImmediate();
    const auto cases = PopUpCases();
    for (const PopUpCase& popUp : cases)
        popUp.open(*this);
    Frames(2);
    ASSERT_TRUE(tutorial->IsAnyPopUpOpen());
    // The state moves on at once even though the step's pointer and speech are held back, so the
    // state alone does not tell whether a step is on screen.
    Unload(1);
    EXPECT_EQ(tutorial->State(), State::Third);
    // Each pass checks before it closes its own pop-up, so the four passes look at the scene with
    // 4, 3, 2 and 1 still open. The step may show only after the loop, when none is left.
    for (const PopUpCase& popUp : cases) {
        SCOPED_TRACE(popUp.name);
        Frames(3);
        EXPECT_FALSE(Shown(Parts().UpgradeButtonPanel)) << "behind an open pop-up";
        EXPECT_FALSE(mayor->IsShowing());
        popUp.close(*this);
    }
    Frames(2);
    EXPECT_TRUE(Shown(Parts().UpgradeButtonPanel));
    EXPECT_TRUE(MayorSays(3));
}

// Adds a pop-up parameter to the fixture, so each kind of pop-up is tried on its own freshly built
// scene.
class TutorialBehindAPopUp : public Tutorial, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(TutorialBehindAPopUp, TheFifthStepDueWhileItIsOpenComesWhenItCloses)
{
    PlayToTheFourthStep();
    police->CustomForcedTouch();
    // The pop-up opens one second before the step is due and stays for five, so the step is about
    // four seconds overdue when its absence is checked.
    App().StepSeconds(TutorialManager::FifthTutorialDelay - 1);
    GetParam().open(*this);
    App().StepSeconds(5);
    EXPECT_FALSE(Shown(Parts().TaskObject));
    EXPECT_FALSE(MayorSays(5));
    GetParam().close(*this);
    Frames(2);
    EXPECT_TRUE(Shown(Parts().TaskObject));
    EXPECT_TRUE(MayorSays(5));
}

// The last argument names each instance after its pop-up, so a failure reads as /Shop and not as a
// bare index.
INSTANTIATE_TEST_SUITE_P(PopUps, TutorialBehindAPopUp, ::testing::ValuesIn(PopUpCases()),
                         [](const ::testing::TestParamInfo<PopUpCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace civic::game
