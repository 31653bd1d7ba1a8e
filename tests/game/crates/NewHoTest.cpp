/*
 * Runs the crate board and its chest button in a test application and checks their state, their
 * labels and the saved newHo.json. Each PlayRewardAnimationAsync adds one step until the crate is
 * ready, OnCrateClicked releases its objects, OnHiddenObjectClicked claims them, and the last
 * claim pays and moves on to the next crate. Board::Build makes the whole scene, which the fixture
 * shares with its tests. Tests of loading write the save file themselves and then call LoadData.
 * The last two tests kill a forked process in the middle of an animation and start again from the
 * same folder.
 */
#include "game/crates/NewHo.hpp"

#include "engine/Files.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "game/crates/Crate.hpp"
#include "game/crates/NewHOChestButton.hpp"
#include "game/crates/UINewHOItem.hpp"
#include "game/economy/Wallets.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hiddenobjects/UIClaimItem.hpp"
#include "game/save/SaveManager.hpp"
#include "support/KillAfterWrite.hpp"
#include "support/TestApp.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace civic::game {
namespace {

using Kind = HiddenObjectName;

// The prefab's function runs later, whenever an object is made from it, so it captures the kind by
// value. The hint is a child of the object and starts out hidden.
std::shared_ptr<const HiddenObjectsEvent::Template> Template(Kind kind)
{
    auto made = std::make_shared<HiddenObjectsEvent::Template>();
    made->Name = kind;
    made->Prefab = engine::Prefab(std::string(ToString(kind)), [kind](engine::GameObject& root) {
        root.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
        auto& hint = root.App().CreateGameObject("Hint", &root.GetTransform());
        hint.SetActive(false);
        auto& object = root.AddComponent<HiddenObject>();
        object.SetObjectName(kind);
        object.SetHint(&hint);
    });
    return made;
}

// The animations carry only a name and a length, which is all the tests need. The chest uses
// "idle_0" as its default and the star_k and idle_k pairs for its five steps, so these names must
// match those given to it in Build.
std::shared_ptr<engine::SkeletonData> Art()
{
    auto data = std::make_shared<engine::SkeletonData>();
    data->Name = "crate";
    for (std::string name : {"on", "off", "lock", "click", "idle_0"})
        data->Animations.push_back({.Name = name, .Duration = 0.2f});
    for (int k = 1; k <= 5; ++k) {
        data->Animations.push_back({.Name = "star_" + std::to_string(k), .Duration = 0.2f});
        data->Animations.push_back({.Name = "idle_" + std::to_string(k), .Duration = 1});
    }
    return data;
}

/// A board of three crates over twelve spawn points: the first releases 2 pizzas and 3 balls, the
/// second 4 dogs, the third 1 cat; templates in the order pizza, ball, dog, cat. With wallets and a
/// chest button; the board loads on the first frame.
struct Board {
    Wallets* wallets = nullptr;
    NewHo* board = nullptr;
    NewHOChestButton* button = nullptr;

    // Wires everything up before the first frame, because that is when the board reads its save.
    // The kill tests rely on this: calling Build over an existing folder continues from the file
    // found there.
    static Board Build(engine::Application& app)
    {
        Board b;
        b.wallets = &app.CreateGameObject("Wallets").AddComponent<Wallets>();
        auto& yard = app.CreateGameObject("Yard");
        auto& holder = app.CreateGameObject("Board");
        b.board = &holder.AddComponent<NewHo>();
        NewHo::Elements e;
        e.Board = &yard;
        // The fullest crate releases 2 + 3 = 5 objects of two kinds, fewer than the twelve spawn
        // points.
        const std::vector<std::vector<NewHo::SpawnData>> crates = {
            {{Kind::Pizza, 2, "ho_pizza"}, {Kind::Ball, 3, "ho_ball"}}, {{Kind::Dog, 4, "ho_dog"}}, {{Kind::Cat, 1, "ho_cat"}}};
        for (std::size_t i = 0; i < crates.size(); ++i) {
            auto& object = app.CreateGameObject("Crate", &yard.GetTransform());
            object.GetTransform().SetPosition({static_cast<float>(i) * 2, 0, 0});
            auto& art = object.AddComponent<engine::SkeletonAnimation>();
            art.SetSkeletonData(Art());
            // The type needs its namespace here because Board has a method named Crate, which
            // hides it.
            auto& crate = object.AddComponent<game::Crate>();
            crate.SetSkeleton(&art);
            e.CrateDatas.push_back({engine::Ref<game::Crate>(&crate), crates[i]});
        }
        // A fixed reward, so that the tests can expect exactly 1000 more cash for a cleared crate.
        e.Reward = [] { return 1000.0; };
        // A saved ItemIndex counts in this list, so 0 is a pizza and 2 a dog. The save texts in
        // the tests depend on the order.
        e.HiddenObjects = {Template(Kind::Pizza), Template(Kind::Ball), Template(Kind::Dog), Template(Kind::Cat)};
        // Lays the spawn points out in three rows of four, 3 units apart. Number 5, for example,
        // is column 1 of row 1 and lands at (3, 8).
        for (int i = 0; i < 12; ++i) {
            auto& pivot = app.CreateGameObject("Pivot", &yard.GetTransform());
            pivot.GetTransform().SetPosition({static_cast<float>(i % 4) * 3, 5.0f + static_cast<float>(i / 4) * 3, 0});
            e.Pivots.emplace_back(&pivot.GetTransform());
        }
        auto& canvas = *engine::CreateCanvas(app, "Canvas").GetRectTransform();
        e.EmptyText = &engine::CreateText(canvas, "Empty", "");
        e.ProgreesBar = &engine::CreateImage(canvas, "Bar");
        // Flights that take their time, so that claimed objects stay pending for a while.
        e.Flights.Root = &canvas;
        // Six icons for claims in flight, while the fullest crate has five objects to claim.
        for (int i = 0; i < 6; ++i) {
            auto& icon = engine::CreateImage(canvas, "ClaimItem");
            icon.GetGameObject().SetActive(false);
            auto& claim = icon.GetGameObject().AddComponent<UIClaimItem>();
            claim.SetIcon(&icon);
            e.Flights.Items.emplace_back(&claim);
        }
        e.Flights.MagnetPivot = &engine::CreateRect(canvas, "MagnetPivot");
        e.Tutorial = &app.CreateGameObject("Pointer", &yard.GetTransform());
        e.Tutorial->SetActive(false);
        // Two rows are enough, since no crate here releases more than two kinds. For the first
        // crate, row 0 shows the pizzas and row 1 the balls.
        for (int i = 0; i < 2; ++i) {
            auto& rect = engine::CreateRect(canvas, "Item");
            auto& item = rect.GetGameObject().AddComponent<UINewHOItem>();
            item.SetElements({&engine::CreateImage(rect, "Icon"), &engine::CreateText(rect, "Label", ""),
                              &engine::CreateRect(rect, "Passed").GetGameObject()});
            e.UiItems.emplace_back(&item);
        }
        // The elements are moved into the board, so e must be complete by now and must not be read
        // afterwards.
        b.board->SetElements(std::move(e));

        auto& buttonRect = engine::CreateRect(canvas, "Chest");
        b.button = &buttonRect.GetGameObject().AddComponent<NewHOChestButton>();
        NewHOChestButton::Elements chest;
        chest.NewHo = b.board;
        chest.AnimationView = &buttonRect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        chest.AnimationView->SetSkeletonData(Art());
        chest.DefaultAnimation = "idle_0";
        // The entry at k - 1 holds the animations for step k, so the third step plays "star_3" and
        // then has "idle_3".
        for (int k = 1; k <= 5; ++k)
            chest.Datas.push_back({"star_" + std::to_string(k), "idle_" + std::to_string(k)});
        chest.Button = &engine::CreateButton(canvas, "ChestButton", "");
        b.button->SetElements(std::move(chest));
        // This first frame makes the board load, so the state can be inspected as soon as Build
        // returns.
        app.Step();
        b.wallets->Load();
        return b;
    }

    // Returns a copy of the entry, but the reference in it still leads to the crate in the scene,
    // so a click through it acts on the real one. The index is not checked and must be 0 to 2.
    NewHo::CrateData Crate(int i) const { return board->GetElements().CrateDatas[static_cast<std::size_t>(i)]; }
    // Plays as many steps as a crate needs and gives each a second, so that one star has landed
    // before the next one starts.
    void Fill(engine::Application& app) const
    {
        for (int i = 0; i < NewHo::ReadyProgress; ++i) {
            button->StartCoroutine(button->PlayRewardAnimationAsync());
            app.StepSeconds(1);
        }
    }
    // Collects the objects in the order of the saved items and leaves out items that have none.
    // Claiming removes objects, so call this again after letting claims finish instead of keeping
    // the old pointers.
    std::vector<HiddenObject*> Objects() const
    {
        std::vector<HiddenObject*> objects;
        for (const auto& item : board->OUtData().Items)
            if (item.HiddenObject)
                objects.push_back(item.HiddenObject.Get());
        return objects;
    }
};

// Every test gets its own board, built in SetUp from the fixture's application and data folder.
class NewHoTest : public test::AppTest {
protected:
    void SetUp() override { b = Board::Build(App()); }

    // Waits until the board's document is no longer being saved, stepping frames and sleeping in
    // real time. It gives up after 1000 rounds, so a save that never ends shows up as a failed
    // comparison and not as a hanging test.
    void Settle()
    {
        DataSaver saver(App(), "newHo");
        for (int i = 0; i < 1000 && saver.IsSaving(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string Saved() { return engine::ReadFile(app.DataFolder() / "newHo.json").value_or("<none>"); }
    // Only replaces the file; the board takes no notice until LoadData is called. The assertion
    // ends this method but not the test that called it.
    void Save(const std::string& text) { ASSERT_TRUE(engine::ReplaceFile(app.DataFolder() / "newHo.json", text)); }
    // Fills the chest first, because a crate that is not ready ignores the click. After the 1.5
    // seconds the five objects are on the board.
    void OpenFirstCrate()
    {
        b.Fill(App());
        b.board->OnCrateClicked(*b.Crate(0).Crate);
        App().StepSeconds(1.5);
    }
    std::string LabelOf(int row) { return b.board->GetElements().UiItems[static_cast<std::size_t>(row)]->GetElements().Label->GetText(); }

    Board b;
};

TEST_F(NewHoTest, FiveWonEventsMakeTheCrateReadyAndASixthAddsNothing)
{
    const auto& e = b.button->GetElements();
    for (int step = 1; step <= NewHo::ReadyProgress; ++step) {
        // Checked before each step, the fifth included, so four steps must not be enough to enable
        // the button.
        EXPECT_FALSE(e.Button->Interactable()) << "step " << step;
        b.button->StartCoroutine(b.button->PlayRewardAnimationAsync());
        // Saved with the step, before its star has landed.
        Settle();
        // The doubled braces are fmt's way of writing single ones. After step 3 the file must hold
        // "Progress":3, with the fields in just this order.
        EXPECT_EQ(Saved(), fmt::format(R"({{"CrateIndex":0,"Opened":false,"Progress":{},"Items":[],"TutorialPassed":false}})", step));
        App().StepSeconds(1);
    }
    EXPECT_TRUE(e.Button->Interactable());
    EXPECT_TRUE(b.board->IsCurrentCrateReady());
    // One more won event on a full chest must leave the progress at its limit.
    b.button->StartCoroutine(b.button->PlayRewardAnimationAsync());
    App().StepSeconds(1);
    EXPECT_EQ(b.board->OUtData().Progress, NewHo::ReadyProgress);
    // Only the ready crate opens.
    b.board->OnCrateClicked(*b.Crate(1).Crate);
    EXPECT_FALSE(b.board->OUtData().Opened);
}

TEST_F(NewHoTest, AnOpenedCrateFillsItsKindsAndARestartRestoresTheSameObjects)
{
    OpenFirstCrate();
    ASSERT_EQ(b.Objects().size(), 5u);
    std::set<int> pivots;
    // insert reports false for an index that is already in the set, which would mean a shared
    // spawn point.
    for (const auto& item : b.board->OUtData().Items)
        EXPECT_TRUE(pivots.insert(item.PivotIndex).second) << "two objects on one spawn point";
    EXPECT_EQ(LabelOf(0), "0/2");
    EXPECT_EQ(LabelOf(1), "0/3");
    // The write has to be finished before the file is read, both here and by the LoadData below.
    Settle();
    const std::string saved = Saved();

    // Stands in for a restart within the same application: the board drops its state and builds it
    // again from the file. Serializing the result must give the saved text back exactly.
    b.board->LoadData();
    App().StepSeconds(0.1);
    EXPECT_EQ(NewHo::Serialize(b.board->OUtData()), saved);
    ASSERT_EQ(b.Objects().size(), 5u);
    for (const auto& item : b.board->OUtData().Items) {
        auto& pivot = *b.board->GetElements().Pivots[static_cast<std::size_t>(item.PivotIndex)];
        // A restored object must hang below the spawn point it was saved with and sit exactly on
        // it, so a local position of zero is expected.
        EXPECT_EQ(&item.HiddenObject->GetTransform().Parent()->GetGameObject(), &pivot.GetGameObject());
        EXPECT_EQ(item.HiddenObject->GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    }
}

TEST_F(NewHoTest, ClaimsCountUpAndTheLastOnePaysAndSavesTheNextCrateAtOnce)
{
    OpenFirstCrate();
    // Looks the pizzas up again at each use. The first claim removes its pizza, so the second
    // pizzas()[0] is the one that remains.
    auto pizzas = [&] {
        std::vector<HiddenObject*> found;
        for (HiddenObject* object : b.Objects())
            if (object->ObjectName() == Kind::Pizza)
                found.push_back(object);
        return found;
    };
    b.board->OnHiddenObjectClicked(*pizzas()[0]);
    App().StepSeconds(1.5);
    EXPECT_EQ(LabelOf(0), "1/2");
    b.board->OnHiddenObjectClicked(*pizzas()[0]);
    App().StepSeconds(1.5);
    const auto& pizzaRow = b.board->GetElements().UiItems[0]->GetElements();
    EXPECT_FALSE(pizzaRow.Label->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pizzaRow.Passed->ActiveSelf());

    // Taken after both pizzas are gone, so the three balls claimed below are the last objects of
    // the crate.
    const double before = b.wallets->CashAmount();
    // Objects() returns its own list, so the loop is not disturbed when the clicks change the
    // board.
    for (HiddenObject* object : b.Objects())
        b.board->OnHiddenObjectClicked(*object);
    App().StepSeconds(1.5);
    EXPECT_EQ(b.board->OUtData().CrateIndex, 1);
    EXPECT_EQ(b.wallets->CashAmount(), before + 1000) << "paid with the clear, before the reward's animation";
    Settle();
    EXPECT_EQ(Saved(), R"({"CrateIndex":1,"Opened":false,"Progress":0,"Items":[],"TutorialPassed":false})");
    // One crate of three is cleared, and the bar is expected at 2/3, not at 1/3.
    EXPECT_FLOAT_EQ(b.board->GetElements().ProgreesBar->FillAmount(), 2.0f / 3);
}

TEST_F(NewHoTest, TheMagnetTakesTheKindWithMostFreeObjectsAndTheEarlierOnATie)
{
    // Pizzas (template 0) and balls (template 1) on the open first crate.
    const struct {
        const char* Items;
        int Taken;
    } cases[] = {
        {R"([{"PivotIndex":0,"ItemIndex":0},{"PivotIndex":1,"ItemIndex":0},{"PivotIndex":2,"ItemIndex":1},
             {"PivotIndex":3,"ItemIndex":1},{"PivotIndex":4,"ItemIndex":1}])", 1},
        {R"([{"PivotIndex":0,"ItemIndex":0},{"PivotIndex":1,"ItemIndex":0},{"PivotIndex":2,"ItemIndex":1},
             {"PivotIndex":3,"ItemIndex":1}])", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Items);
        // Writes an open first crate with just the items of the case, so that the number of free
        // objects of each kind is known.
        Save(std::string(R"({"CrateIndex":0,"Opened":true,"Progress":5,"Items":)") + c.Items + R"(,"TutorialPassed":true})");
        b.board->LoadData();
        ASSERT_TRUE(b.board->ShowMagnet());
        int taken = 0;
        // No frame has passed since the magnet was used: its objects must be marked as pending at
        // once, not when their flight starts or ends.
        for (const auto& item : b.board->OUtData().Items) {
            if (item.PendingToDestroy) {
                ++taken;
                EXPECT_EQ(item.ItemIndex, c.Taken);
            }
        }
        // The first case has 2 pizzas and 3 balls, so all 3 balls go. The second has 2 of each,
        // and the tie goes to the pizzas, so 2 go.
        EXPECT_EQ(taken, c.Taken == 1 ? 3 : 2);
        // Long enough for the flights to land, after which no object of the taken kind may be left
        // among the items.
        App().StepSeconds(4);
        for (const auto& item : b.board->OUtData().Items)
            EXPECT_NE(item.ItemIndex, c.Taken);
    }
}

TEST_F(NewHoTest, BoostersSkipObjectsInFlightAndSpendNothingWhenAllAreInFlight)
{
    OpenFirstCrate();
    // Claims every object but the first and steps no frame in between, so the claimed ones are
    // still in flight when the hint looks for a target.
    const auto objects = b.Objects();
    for (std::size_t i = 1; i < objects.size(); ++i)
        b.board->OnHiddenObjectClicked(*objects[i]);
    const int hints = SaveManager::GetHints();
    ASSERT_TRUE(b.board->ShowHint());
    EXPECT_TRUE(objects[0]->IsHintShown()) << "the first object not in flight";
    // A hint that finds a target costs exactly one.
    EXPECT_EQ(SaveManager::GetHints(), hints - 1);

    // Now the last free object is in flight as well. Both boosters must refuse with NotFound and
    // leave their counts alone, so the hints stay at the one already spent.
    b.board->OnHiddenObjectClicked(*objects[0]);
    const int magnets = SaveManager::GetMagnets();
    EXPECT_EQ(b.board->ShowMagnet().Refusal, ActionRefusal::NotFound);
    EXPECT_EQ(b.board->ShowHint().Refusal, ActionRefusal::NotFound);
    EXPECT_EQ(SaveManager::GetMagnets(), magnets);
    EXPECT_EQ(SaveManager::GetHints(), hints - 1);
}

TEST_F(NewHoTest, AfterTheLastCrateNothingIsCurrentAndTheChestNoLongerFills)
{
    // There are crates 0 to 2, so an index of 3 means that all of them are done.
    Save(R"({"CrateIndex":3,"Opened":false,"Progress":0,"Items":[],"TutorialPassed":true})");
    b.board->LoadData();
    EXPECT_TRUE(b.board->IsFinished());
    // With no current crate to fill, a won event must leave the progress at 0 and the button
    // disabled.
    b.button->StartCoroutine(b.button->PlayRewardAnimationAsync());
    App().StepSeconds(1);
    EXPECT_EQ(b.board->OUtData().Progress, 0);
    EXPECT_FALSE(b.button->GetElements().Button->Interactable());
    b.board->Show();
    EXPECT_EQ(b.board->GetElements().EmptyText->GetText(), "Every crate is open!");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(b.Crate(i).Crate->IsPassed());
    EXPECT_FLOAT_EQ(b.board->GetElements().ProgreesBar->FillAmount(), 1);
}

TEST_F(NewHoTest, LoadsDropWhatTheBoardCannotHold)
{
    // Text is the file as saved, the other fields what must be left after loading. Items holds
    // pairs of spawn point and template index.
    struct Case {
        const char* Text;
        int Crate;
        bool Opened;
        int Progress;
        std::vector<std::pair<int, int>> Items;
    };
    // In the first text only the items on spawn points 1 and 4 survive. Crate numbers are pulled
    // into 0 to 3, so 7 becomes 3 and -2 becomes 0; a progress of 12 becomes 5, but at 3, past the
    // last crate, it becomes 0. A closed crate keeps no items, not even the dog that would suit
    // crate 1. A text cut off in the middle loads as a new game.
    const Case cases[] = {
        // out of range, a spawn point twice, a kind the crate does not release (a dog in the first)
        {R"({"CrateIndex":0,"Opened":true,"Progress":5,"Items":[{"PivotIndex":1,"ItemIndex":0},{"PivotIndex":99,"ItemIndex":1},
            {"PivotIndex":1,"ItemIndex":1},{"PivotIndex":2,"ItemIndex":2},{"PivotIndex":3,"ItemIndex":7},{"PivotIndex":4,"ItemIndex":1}],"TutorialPassed":true})",
         0, true, 5, {{1, 0}, {4, 1}}},
        // an open crate with nothing valid left waits to be opened again
        {R"({"CrateIndex":1,"Opened":true,"Progress":5,"Items":[{"PivotIndex":1,"ItemIndex":0}],"TutorialPassed":true})",
         1, false, 5, {}},
        {R"({"CrateIndex":7,"Opened":true,"Progress":9,"Items":[{"PivotIndex":1,"ItemIndex":3}],"TutorialPassed":true})",
         3, false, 0, {}},
        {R"({"CrateIndex":-2,"Opened":false,"Progress":12,"Items":[],"TutorialPassed":true})", 0, false, 5, {}},
        {R"({"CrateIndex":1,"Opened":false,"Progress":3,"Items":[{"PivotIndex":1,"ItemIndex":2}],"TutorialPassed":true})",
         1, false, 3, {}},
        {R"({"CrateIndex":1)", 0, false, 0, {}},
    };
    // The same board loads every text in turn, so nothing from the case before may remain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Save(c.Text);
        b.board->LoadData();
        const auto& data = b.board->OUtData();
        EXPECT_EQ(data.CrateIndex, c.Crate);
        EXPECT_EQ(data.Opened, c.Opened);
        EXPECT_EQ(data.Progress, c.Progress);
        std::vector<std::pair<int, int>> items;
        for (const auto& item : data.Items) {
            items.emplace_back(item.PivotIndex, item.ItemIndex);
            // A kept item must have its object as soon as LoadData returns, before any frame has
            // run.
            EXPECT_TRUE(item.HiddenObject);
        }
        EXPECT_EQ(items, c.Items);
        App().StepSeconds(0.1);
    }
}

TEST_F(NewHoTest, TheBoardsLessonRunsOnlyForACrateWaitingToOpen)
{
    // The new board has no progress yet, so no crate is waiting. The save written next sets the
    // lesson back to not passed.
    b.board->Show();
    EXPECT_TRUE(b.board->OUtData().TutorialPassed) << "nothing to open: the lesson is passed";

    // With a crate waiting, the lesson points at it until it is tapped open.
    Save(R"({"CrateIndex":0,"Opened":false,"Progress":5,"Items":[],"TutorialPassed":false})");
    b.board->LoadData();
    b.board->Show();
    App().StepSeconds(1);
    const auto& pointer = *b.board->GetElements().Tutorial;
    EXPECT_TRUE(pointer.ActiveSelf());
    EXPECT_FALSE(b.board->OUtData().TutorialPassed);
    b.board->OnCrateClicked(*b.Crate(0).Crate);
    // The lesson gets two frames to notice the click and hide its pointer.
    Frames(2);
    EXPECT_FALSE(pointer.ActiveSelf());
    EXPECT_TRUE(b.board->OUtData().TutorialPassed);
    EXPECT_TRUE(b.board->OUtData().Opened);
}

TEST_F(NewHoTest, TheChestsLessonWaitsForThePopUpsToCloseBeforeItLocksTheScreen)
{
    bool closed = false;
    // Changes a copy of the elements and hands it back whole, which keeps the rest of the chest's
    // wiring. The callback refers to the local variable, so the test can close the pop-ups by
    // setting it.
    auto elements = b.button->GetElements();
    elements.PopUpsClosed = [&closed] { return closed; };
    b.button->SetElements(std::move(elements));
    // A button on a canvas of its own shows whether the lock reaches the rest of the screen and
    // not just the chest's canvas.
    auto& canvas = *engine::CreateCanvas(App(), "Other").GetRectTransform();
    auto& other = engine::CreateButton(canvas, "Other", "");
    // Making the crate ready is what starts the chest's lesson.
    b.Fill(App());
    ASSERT_TRUE(b.button->IsTutorialRunning());
    EXPECT_TRUE(other.Interactable()) << "a pop-up is open: nothing is locked yet";

    closed = true;
    Frames(2);
    EXPECT_FALSE(other.Interactable());
    EXPECT_TRUE(b.button->GetElements().Button->Interactable());
    // The press opens the board, which hides the HUD and the chest on it before the lesson's next
    // frame: what the lesson locked comes back all the same.
    engine::GameObject& hud = b.button->GetGameObject();
    b.button->GetElements().Button->OnClick().Add(engine::Delegate<void()>([&hud] { hud.SetActive(false); }));
    b.button->GetElements().Button->OnClick().Invoke();
    Frames(2);
    EXPECT_FALSE(b.button->IsTutorialRunning());
    EXPECT_TRUE(other.Interactable());
    // Showing the HUD again must not bring the lock back.
    hud.SetActive(true);
    Frames(2);
    EXPECT_TRUE(other.Interactable());
}

// Killed while the fifth won event's star flies into the chest, the game has counted the step once:
// the crate is ready after the restart and the step is not added again.
TEST(NewHoKill, AKillDuringTheChestsStarKeepsItsStep)
{
    // Created before the fork, so that the child writes to the same folder from which the parent
    // restarts.
    test::TempDir dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must end inside this block, or it would go on into the parent's checks.
    // KillOnceWritten sees to that.
    if (child == 0) {
        engine::LogCapture quiet;
        test::TestApp app({}, dir.Path());
        Board b = Board::Build(app.App());
        // Four steps run to their end; only the fifth, started below, is cut short.
        for (int i = 0; i < NewHo::ReadyProgress - 1; ++i) {
            b.button->StartCoroutine(b.button->PlayRewardAnimationAsync());
            app->StepSeconds(1);
        }
        b.button->StartCoroutine(b.button->PlayRewardAnimationAsync());
        // A few frames into the star's flight (0.5 s), with the document's write landed.
        test::KillOnceWritten(app, "newHo");
    }
    ASSERT_TRUE(test::WasKilled(child));

    test::TestApp restarted({}, dir.Path());
    // Read before Build makes a new board, so the text can only come from the killed process.
    EXPECT_EQ(engine::ReadFile(dir.Path() / "newHo.json"),
              R"({"CrateIndex":0,"Opened":false,"Progress":5,"Items":[],"TutorialPassed":false})");
    Board b = Board::Build(restarted.App());
    EXPECT_TRUE(b.board->IsCurrentCrateReady());
    EXPECT_TRUE(b.button->GetElements().Button->Interactable());
    // A further won event after the restart must not raise the progress above its limit.
    b.button->StartCoroutine(b.button->PlayRewardAnimationAsync());
    restarted->StepSeconds(1);
    EXPECT_EQ(b.board->OUtData().Progress, NewHo::ReadyProgress);
}

// Killed while the cleared crate's reward plays, the game has paid once and moved on to the next
// crate: the save holds both.
TEST(NewHoKill, AKillDuringTheRewardKeepsThePaidClear)
{
    test::TempDir dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::LogCapture quiet;
        test::TestApp app({}, dir.Path());
        Board b = Board::Build(app.App());
        b.Fill(app.App());
        b.board->OnCrateClicked(*b.Crate(0).Crate);
        app->StepSeconds(1.5);
        // Claims all five objects at once, so the crate is cleared when their flights land.
        for (HiddenObject* object : b.Objects())
            b.board->OnHiddenObjectClicked(*object);
        // The reward runs from about 1.33 to 4.23 seconds after the clicks, so 2 seconds end
        // inside it. Changing either length means choosing this time again.
        app->StepSeconds(2.0); // the flights (1.33 s) have landed; the reward (2.9 s) is playing
        test::KillOnceWritten(app, "newHo");
    }
    ASSERT_TRUE(test::WasKilled(child));

    test::TestApp restarted({}, dir.Path());
    EXPECT_EQ(engine::ReadFile(dir.Path() / "newHo.json"),
              R"({"CrateIndex":1,"Opened":false,"Progress":0,"Items":[],"TutorialPassed":false})");
    // Checked before the board and its wallets exist again, so the reward must already be in the
    // save. The 3 is cash held apart from the reward.
    EXPECT_EQ(SaveManager::GetCurrency(), 3 + 1000);
    Board b = Board::Build(restarted.App());
    EXPECT_EQ(b.board->OUtData().CrateIndex, 1);
    EXPECT_TRUE(b.Objects().empty());
    // The same sum after the rebuild shows that loading a cleared crate does not repeat its
    // reward.
    EXPECT_EQ(b.wallets->CashAmount(), 3 + 1000) << "nothing is paid again";
}

} // namespace
} // namespace civic::game
