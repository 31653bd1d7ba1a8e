/*
 * Drives an engine application through its public calls and checks the order in which components
 * and objects get their notices. Most tests share one journal: recording components append
 * "tag:Notice" strings to it while a test creates objects, steps whole frames and sends
 * application notices, and the test then compares the journal with the expected sequence. Outside
 * a batch a new component wakes at once, whereas destruction and a queued scene load wait for the
 * end of the frame, so many tests check the state both before and after a frame. The later tests
 * cover transforms, time, the main thread queue and the order of root objects.
 */
#include "support/TestApp.hpp"

#include "engine/Application.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace civic;
using engine::Application;
using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

/// Writes every notice it receives into a shared journal as "name:Notice".
class Recorder : public Component {
public:
    // The journal is held by pointer and stays owned by the caller, so it must outlive the
    // component, whose last entry comes from OnDestroy.
    Recorder(std::vector<std::string>& journal, std::string tag, int order = 0)
        : _journal(&journal), _tag(std::move(tag)), _order(order) {}
    int ExecutionOrder() const override { return _order; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* what) { _journal->push_back(_tag + ":" + what); }
    std::vector<std::string>* _journal;
    std::string _tag;
    int _order;
};

// Fixes the order at -10000 in the type itself. The override hides the order given to the
// inherited constructor, so that argument has no effect here.
class LowOrder : public Recorder {
public:
    using Recorder::Recorder;
    int ExecutionOrder() const override { return -10000; }
};

using Journal = std::vector<std::string>;

} // namespace

class Lifecycle : public test::AppTest {
protected:
    // Recorders write into the journal up to their OnDestroy, so the application goes first.
    void TearDown() override { app.Close(); }
    // A member of the derived fixture is destroyed before anything in its base class. Without the
    // early Close, a late OnDestroy would write into a vector that is already gone.
    Journal j;
};

TEST_F(Lifecycle, NoticesArriveInHostOrder)
{
    auto& go = App().CreateGameObject("a");
    go.AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"})); // at once outside a batch
    // Two frames tell the one-time notice from the repeated ones: Start comes once, ahead of the
    // first Update, while Update and LateUpdate come in both frames.
    Frames(2);
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));

    j.clear();
    App().SendPause(true);
    App().SendPause(false);
    App().SendFocus(false);
    App().SendQuit();
    App().SendQuit(); // once only
    // Asked for outside a frame, yet the object still gets the whole next frame: Update and
    // LateUpdate come before OnDisable and OnDestroy.
    App().Destroy(&go);
    EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume", "a:Blur", "a:Quit"})); // destroy waits for the frame's end
    Frames(1);
    EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume", "a:Blur", "a:Quit", "a:Update", "a:LateUpdate", "a:OnDisable",
                          "a:OnDestroy"}));
}

TEST_F(Lifecycle, BatchWakesByExecutionOrderThenCreation)
{
    // Within a batch nothing wakes, so components can be created in any order. EndBatch then wakes
    // them sorted: "manager" was made second but has order -10000, so it precedes the two
    // recorders of order 0, which keep their creation order. Awake and OnEnable run as a pair for
    // one component before the next one wakes.
    App().BeginBatch();
    App().CreateGameObject("x").AddComponent<Recorder>(j, "plain1");
    App().CreateGameObject("y").AddComponent<LowOrder>(j, "manager");
    App().CreateGameObject("z").AddComponent<Recorder>(j, "plain2");
    EXPECT_TRUE(j.empty());
    App().EndBatch();
    EXPECT_EQ(j, (Journal{"manager:Awake", "manager:OnEnable", "plain1:Awake", "plain1:OnEnable", "plain2:Awake",
                          "plain2:OnEnable"}));
    j.clear();
    Frames(1);
    // Unlike waking, a frame works phase by phase: all Start calls, then all Update calls, then
    // all LateUpdate calls, with the execution order applied within each phase.
    EXPECT_EQ(j, (Journal{"manager:Start", "plain1:Start", "plain2:Start", "manager:Update", "plain1:Update",
                          "plain2:Update", "manager:LateUpdate", "plain1:LateUpdate", "plain2:LateUpdate"}));
}

TEST_F(Lifecycle, ApplicationNoticesFollowExecutionOrderThenCreation)
{
    App().CreateGameObject("x").AddComponent<Recorder>(j, "plain1");
    App().CreateGameObject("y").AddComponent<LowOrder>(j, "manager");
    App().CreateGameObject("z").AddComponent<Recorder>(j, "plain2");
    // Created last with the lowest order, so it must come first in each notice: -20000, then
    // -10000, then the two zeros by creation. No batch is used here, so the components woke in
    // creation order and only the later notices can show the sorting.
    App().CreateGameObject("w").AddComponent<Recorder>(j, "early", -20000);
    Frames(1);
    j.clear();
    // No pause came before this; the notice is passed on all the same and recorded as "Resume".
    App().SendPause(false);
    App().SendFocus(false);
    App().SendQuit();
    EXPECT_EQ(j, (Journal{"early:Resume", "manager:Resume", "plain1:Resume", "plain2:Resume", "early:Blur",
                          "manager:Blur", "plain1:Blur", "plain2:Blur", "early:Quit", "manager:Quit", "plain1:Quit",
                          "plain2:Quit"}));
}

TEST_F(Lifecycle, InactiveSubtreeWakesOnActivationAndDisablesOnDeactivation)
{
    auto& parent = App().CreateGameObject("parent");
    // Switched off before the children exist, so their components are added under an inactive
    // parent and cannot wake on creation.
    parent.SetActive(false);
    auto& child = App().CreateGameObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(j, "c");
    auto& off = App().CreateGameObject("off", &parent.GetTransform());
    off.SetActive(false);
    off.AddComponent<Recorder>(j, "off");
    Frames(1);
    EXPECT_TRUE(j.empty()); // nothing wakes under an inactive parent

    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"})); // "off" stays asleep: its own flag is off
    parent.SetActive(false);
    // Deactivating the parent disables the child's component but leaves the child's own flag on.
    // ActiveSelf reads that flag alone, while ActiveInHierarchy also depends on the ancestors.
    EXPECT_EQ(j.back(), "c:OnDisable");
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButStaysAwake)
{
    auto& go = App().CreateGameObject("a");
    auto& r = go.AddComponent<Recorder>(j, "a");
    // Disabled before its first frame, so Start has not run yet. The two frames that follow add
    // nothing to the journal, and Start arrives in the first frame after the component is enabled
    // again. Awake is not repeated, but OnEnable is.
    r.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update",
                          "a:LateUpdate"}));
}

TEST_F(Lifecycle, RefReadsNullOnlyAfterTheFrameEnds)
{
    auto& parent = App().CreateGameObject("parent");
    auto& child = App().CreateGameObject("child", &parent.GetTransform());
    Ref<Recorder> component = &child.AddComponent<Recorder>(j, "c");
    Ref<GameObject> childRef = &child;
    // Marks only the parent as pending. The child goes with it at the end of the frame, and until
    // then references to the child and its component still resolve.
    App().Destroy(&parent);
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(childRef->IsDestroyPending() == false); // only the parent was asked for
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_EQ(j.back(), "c:OnDestroy");
    EXPECT_EQ(App().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject)
{
    auto& go = App().CreateGameObject("a");
    Ref<Recorder> r = &go.AddComponent<Recorder>(j, "a");
    // Takes the component overload. After the frame the reference reads null and the lookup finds
    // nothing, but the object itself can still be found by name.
    App().Destroy(r.Get());
    Frames(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(App().Find("a"), &go);
}

TEST_F(Lifecycle, FindObjectOfTypeHonoursInactiveFlag)
{
    auto& go = App().CreateGameObject("a");
    auto& r = go.AddComponent<Recorder>(j, "a");
    go.SetActive(false);
    // The component is awake and merely sits on an inactive object. The default search skips it;
    // passing true includes it.
    EXPECT_EQ(App().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(App().FindObjectOfType<Recorder>(true), &r);
}

TEST_F(Lifecycle, SceneLoadKeepsOnlySurvivors)
{
    // The scene function runs when the scene is loaded, not when it is registered. It captures the
    // journal by reference, so its recorders write into the same one as the test.
    App().RegisterScene(0, "first", [&](Application& app) {
        app.CreateGameObject("scene-object").AddComponent<Recorder>(j, "s");
        auto& keeper = app.CreateGameObject("keeper");
        keeper.AddComponent<Recorder>(j, "k");
        app.DontDestroyOnLoad(keeper);
    });
    App().RegisterScene(1, "second", [&](Application& app) { app.CreateGameObject("second-object"); });
    App().LoadSceneNow(0);
    EXPECT_EQ(App().ActiveSceneName(), "first");
    // Only queues the change, unlike LoadSceneNow above, which loads at once when no frame is
    // running. The old scene's objects therefore stay findable until the next frame ends.
    App().LoadScene(1);
    EXPECT_NE(App().Find("scene-object"), nullptr); // replaced at the end of the frame
    Frames(1);
    EXPECT_EQ(App().Find("scene-object"), nullptr);
    EXPECT_NE(App().Find("keeper"), nullptr);
    EXPECT_NE(App().Find("second-object"), nullptr);
    EXPECT_EQ(App().ActiveSceneIndex(), 1);
    EXPECT_NE(std::find(j.begin(), j.end(), "s:OnDestroy"), j.end());
    // A keeper that was destroyed and built again would pass the Find check above; the missing
    // OnDestroy entry shows that it was not torn down.
    EXPECT_EQ(std::find(j.begin(), j.end(), "k:OnDestroy"), j.end());
}

namespace {

/// Calls LoadSceneNow from its Update: a scene change asked for in the middle of a frame.
class SceneSwitcher : public Component {
public:
    explicit SceneSwitcher(int target) : _target(target) {}

protected:
    void Update() override { App().LoadSceneNow(_target); }

private:
    int _target;
};

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("broken update"); }
};

} // namespace

TEST_F(Lifecycle, LoadSceneNowInsideAFrameWaitsForTheFrameToEnd)
{
    App().RegisterScene(0, "first", [&](Application& app) {
        // The switcher is created before the recorder, so its Update runs first. The recorder's
        // LateUpdate can then reach the journal only if the load was put off until the frame was
        // over.
        app.CreateGameObject("switcher").AddComponent<SceneSwitcher>(1);
        app.CreateGameObject("scene-object").AddComponent<Recorder>(j, "s");
    });
    App().RegisterScene(1, "second", [&](Application& app) { app.CreateGameObject("second-object"); });
    App().LoadSceneNow(0);
    Frames(1);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadSceneNow was called inside a frame"));
    // The objects after the switcher still had their whole frame: nothing was torn down under it.
    EXPECT_NE(std::find(j.begin(), j.end(), "s:LateUpdate"), j.end());
    EXPECT_EQ(App().ActiveSceneName(), "second");
    EXPECT_NE(App().Find("second-object"), nullptr);
    EXPECT_EQ(App().Find("scene-object"), nullptr);
}

TEST_F(Lifecycle, AFrameThatThrowsStillEndsSoLoadSceneNowLoadsAtOnceAfterIt)
{
    App().RegisterScene(0, "first", [](Application& app) { app.CreateGameObject("first-object"); });
    App().CreateGameObject("thrower").AddComponent<Thrower>();
    // The exception leaves the frame halfway. The application must still drop its "inside a frame"
    // state, or the LoadSceneNow below would be deferred and log an error instead of loading at
    // once.
    EXPECT_THROW(Frames(1), std::runtime_error);

    App().LoadSceneNow(0);
    EXPECT_EQ(App().ActiveSceneName(), "first");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "inside a frame"));
}

TEST_F(Lifecycle, InstantiateBuildsAFreshCopyEachTime)
{
    // The build function runs once for each Instantiate and fills in a new root. Two instances
    // therefore give two Awake entries, and each root should have a single "Shine" child; a shared
    // root would collect two.
    engine::Prefab prefab{"Coin", [&](GameObject& root) {
                              root.AddComponent<Recorder>(j, "coin");
                              App().CreateGameObject("Shine", &root.GetTransform());
                          }};
    auto& a = App().Instantiate(prefab);
    auto& b = App().Instantiate(prefab);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.GetTransform().ChildCount(), 1);
    EXPECT_EQ(a.GetTransform().GetChild(0)->GetGameObject().Name(), "Shine");
    EXPECT_EQ(std::count(j.begin(), j.end(), "coin:Awake"), 2);
}

TEST_F(Lifecycle, TransformKeepsWorldPoseWhenReparented)
{
    auto& parent = App().CreateGameObject("p");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = App().CreateGameObject("c", &parent.GetTransform());
    // The parent applies scale, then rotation, then translation: (1, 0) scaled by 2 is (2, 0),
    // turned by 90 degrees is (0, 2), and moved by (10, 0) is (10, 2).
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);

    // With true the world pose is kept, so the local values must absorb what the parent
    // contributed: the position becomes (10, 2) and the x scale 2. Attaching the child again below
    // reverses this and brings back (1, 0).
    child.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().Position().x, 10, 1e-4);
    EXPECT_NEAR(child.GetTransform().Position().y, 2, 1e-4);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 2, 1e-4);

    child.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 1, 1e-4);
    EXPECT_NEAR(child.GetTransform().LocalPosition().y, 0, 1e-4);
    EXPECT_NEAR(parent.GetTransform().InverseTransformPoint({10, 2, 0}).x, 1, 1e-4);
}

TEST_F(Lifecycle, TimeScaleStopsScaledTimeOnly)
{
    // Sixty frames make one second, so each test frame lasts 1/60 s. The 30 frames at scale 0 add
    // half a second to the unscaled time only, while the frame count still goes up to 90.
    Frames(60);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 1.0, 1e-4);
    engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 1.0, 1e-4);
    EXPECT_NEAR(engine::Time::UnscaledTimeSinceStart(), 1.5, 1e-4);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
    EXPECT_EQ(engine::Time::FrameCount(), 90);
}

TEST_F(Lifecycle, MainThreadQueueRunsPostedWorkNextFrame)
{
    int ran = 0;
    std::thread worker([&] { App().PostToMainThread([&] { ++ran; }); });
    // Joining first means that the work has been posted and that no other thread touches the
    // counter. It is still 0 here, so posting did not run the work on the worker; the next frame
    // does that.
    worker.join();
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(Lifecycle, DestroyingManyRootsAtOnceKeepsTheOthersInCreationOrder)
{
    std::vector<GameObject*> roots;
    for (int i = 0; i < 100; ++i)
        roots.push_back(&App().CreateGameObject("root" + std::to_string(i)));
    // Destroys 80 of the 100 roots, leaving indices 0, 5, ... 95. The pointers to the destroyed
    // ones dangle after the frame, so only surviving entries of the vector may be used below.
    for (int i = 0; i < 100; ++i)
        if (i % 5 != 0)
            App().Destroy(roots[static_cast<size_t>(i)]);
    Frames(1);
    const auto left = App().RootObjects();
    ASSERT_EQ(left.size(), 20u);
    // Survivor i must be root number i * 5: the second is "root5" and the twentieth "root95". Any
    // reordering during removal would break the match.
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(left[i]->Name(), "root" + std::to_string(i * 5));
    EXPECT_EQ(App().Find("root1"), nullptr);
    EXPECT_EQ(App().Find("root95"), roots[95]);
    // Objects made afterwards come after the survivors, whatever gaps the destroyed ones left.
    auto& later = App().CreateGameObject("later");
    later.AddComponent<Recorder>(j, "later");
    EXPECT_EQ(App().RootObjects().back(), &later);
    EXPECT_EQ(App().FindObjectOfType<Recorder>(), later.GetComponent<Recorder>());
}

TEST_F(Lifecycle, RunForNoTimeRunsOneFrame)
{
    App().CreateGameObject("a").AddComponent<Recorder>(j, "a");
    // A duration of 0 still runs one full frame and sends the quit notice before returning 0.
    EXPECT_EQ(App().Run(0), 0);
    EXPECT_EQ(engine::Time::FrameCount(), 1);
    EXPECT_NE(std::find(j.begin(), j.end(), "a:Quit"), j.end());
}
