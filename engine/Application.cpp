/*
 * Runs the game host: it creates and destroys objects, delivers component notices in a fixed order
 * and drives one frame at a time through Step. A new component waits on the incoming list, is
 * woken at once, at the end of a batch or when its object becomes active, and then moves from the
 * start list to the update lists. Destruction and scene changes asked for during a frame are only
 * noted and are carried out at its end, so the frame's walks keep valid objects. Code that may
 * outlive its target holds a life token and checks its Target before use. The constructor makes
 * this host current before anything else can ask for it, and the destructor tears down objects,
 * coroutines, systems and settings in that order.
 */
#include "engine/Application.hpp"

#include "engine/EngineSystems.hpp"
#include "engine/Files.hpp"
#include "engine/Log.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/TypeName.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <unordered_set>

namespace civic::engine {
namespace {

// The running host. Facades (Time, Input, Clock, Settings) and per-type single instances reach the
// application through this one pointer; it is set for exactly as long as an Application lives.
Application* currentApplication = nullptr;

// Built on first use, so a registration made during static initialisation finds a ready list. It
// belongs to the process and outlives each Application.
std::vector<void (*)()>& StaticResets()
{
    static std::vector<void (*)()> resets;
    return resets;
}

// The steady clock cannot jump when the system time is changed. Its zero point is arbitrary, so
// only differences between two readings mean anything.
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Application::Application(ApplicationOptions options, std::unique_ptr<Platform> platform)
    : _options(std::move(options))
    , _platform(std::move(platform))
    , _random(_options.Seed)
    , _routines(_time)
{
    // Applications nest like a stack: the destructor puts this pointer back, which requires the
    // inner one to be destroyed before the outer one.
    _previous = currentApplication;
    currentApplication = this;
    // Resets take no argument, so one that needs the host has to find it through Current(); the
    // pointer is therefore set first.
    for (auto reset : StaticResets())
        reset();

    _time.SetTargetFrameRate(_options.TargetFrameRate);
    if (_options.InMemorySettings) {
        _settings = SettingsStore::InMemory();
    } else {
        _dataFolder = _options.DataFolder.empty() ? DefaultDataFolder() : _options.DataFolder;
        if (_options.KeepBackups) {
            // Made before the store opens, because Open receives the pointer, and given its extra
            // files before the first backup below. In-memory runs skip this whole branch and keep
            // an empty data folder and no backups.
            _backups = std::make_unique<SaveBackups>(_dataFolder);
            for (const auto& file : _options.BackedUpFiles)
                _backups->IncludeFile(file);
        }
        _settings = SettingsStore::Open(_dataFolder / SaveBackups::SettingsFileName, _backups.get());
        BackUpSettings();
    }
    // Comes last so that systems are installed into a host whose clock, settings and backups are
    // ready.
    InstallEngineSystems(*this);
}

Application::~Application()
{
    // OnDestroy handlers run here and may still use coroutines, systems and settings, so objects
    // go first.
    DestroyAllObjects(false);
    _routines.DestroyAll();
    _systems.clear();
    _systemsBySlot.clear();
    // Committed after objects and systems are gone, so that values they wrote while shutting down
    // are kept.
    if (_settings)
        _settings->Commit();
    currentApplication = _previous;
}

Application* Application::Current() { return currentApplication; }

std::size_t Application::NextSystemSlot()
{
    // Atomic, so two classes asking for their first slot on different threads get different
    // numbers. The old value is returned: 0, then 1, then 2.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Application::RegisterStaticReset(void (*reset)())
{
    // A reset registered twice is stored once, yet it still runs on each call.
    auto& resets = StaticResets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end())
        resets.push_back(reset);
    reset();
}

// --- objects ---------------------------------------------------------------------------------

GameObject& Application::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name), std::move(transform));
    GameObject& ref = *object;
    // Objects and components draw from the same counter, so their creation order can be compared
    // with one another.
    ref._sequence = ++_sequence;
    // The index the object is about to take: with five entries in the list it is 5. ReleaseSlots
    // uses it to find the entry without a search, so it must be rewritten whenever the list is
    // compacted.
    ref._slot = _objects.size();
    _objects.push_back(std::move(object));
    if (parent) {
        ref._transform->_parent = parent;
        ref._transform->NotePoseChange();
        parent->_children.push_back(ref._transform);
        // Needs the parent link set above, since a child of an inactive parent is itself inactive
        // in the hierarchy.
        ref.RefreshActiveInHierarchy();
    } else {
        ref._rootSlot = static_cast<std::ptrdiff_t>(_roots.size());
        _roots.push_back(&ref);
    }
    ref._transform->MarkLayoutChanged();
    return ref;
}

GameObject& Application::CreateGameObject(std::string name, Transform* parent)
{
    return CreateObject(std::move(name), parent, std::make_unique<Transform>());
}

GameObject& Application::Instantiate(const Prefab& prefab, Transform* parent)
{
    // Components added by Build wait until the whole object is built, so an Awake can find its
    // siblings and children. Inside an outer batch, such as a scene build, the inner EndBatch
    // wakes nothing and the outermost one does it.
    BeginBatch();
    GameObject* root = prefab.MakeTransform ? &CreateObject(prefab.Name, parent, prefab.MakeTransform())
                                            : &CreateGameObject(prefab.Name, parent);
    if (prefab.Build)
        prefab.Build(*root);
    EndBatch();
    return *root;
}

void Application::Destroy(Object* object)
{
    // The pending flag makes a second request for the same object a no-op, so it is queued once.
    if (!object || object->_destroyPending)
        return;
    if (!object->IsGameObject() && (static_cast<Component*>(object)->_kinds & PassKind::Transform)) {
        Log::Error("Destroying the transform component is not allowed; destroy the game object instead", object);
        return;
    }
    object->_destroyPending = true;
    // A token is queued instead of the pointer, because the target may be freed with its parent's
    // subtree before its turn comes.
    _pendingDestroy.push_back(object->Token());
}

void Application::DontDestroyOnLoad(GameObject& object)
{
    // Only roots survive a load; a child is lifted to the root first, as the host would.
    if (object.GetTransform().Parent()) {
        object.GetTransform().SetParent(nullptr, true);
        // DestroyAllObjects looks for the survival flag on listed roots only, so a lifted object
        // must have an entry. It joins at the end of the list, whatever its age.
        if (object._rootSlot < 0) {
            object._rootSlot = static_cast<std::ptrdiff_t>(_roots.size());
            _roots.push_back(&object);
        }
    }
    object._dontDestroyOnLoad = true;
}

GameObject* Application::Find(std::string_view name) const
{
    // Scans in list order, so the first match wins when names repeat. Inactive objects and those
    // waiting for destruction are passed over.
    for (auto& o : _objects)
        if (o && !o->_destroyPending && o->Name() == name && o->ActiveInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Application::RootObjects() const
{
    std::vector<GameObject*> roots;
    // Gaps are counted, so ten entries with three gaps reserve room for seven.
    roots.reserve(_roots.size() - _deadRoots);
    for (auto* r : _roots)
        if (r)
            roots.push_back(r);
    return roots;
}

std::vector<Component*> Application::AllComponents(bool includeInactive) const
{
    std::vector<Component*> out;
    for (auto& o : _objects) {
        // Only the object's activity is tested: a disabled component, or one not yet awake, is
        // still returned.
        if (!o || (!includeInactive && !o->ActiveInHierarchy()))
            continue;
        for (auto& c : o->_components)
            if (!c->_destroyed)
                out.push_back(c.get());
    }
    return out;
}

void Application::RegisterComponent(Component& component)
{
    // Order numbers are set before any waking, since Wake may put the component on a phase list
    // straight away.
    component._sequence = ++_sequence;
    component._executionOrder = component.ExecutionOrder();
    _incoming.push_back(&component);
    // A component on an inactive object outside a batch is not woken here; NotifyActivation wakes
    // it when the object becomes active.
    if (_batchDepth > 0)
        _batchPending.push_back(&component);
    else if (component._gameObject->ActiveInHierarchy())
        Wake(component);
}

void Application::Wake(Component& component)
{
    if (component._destroyed)
        return;
    // Awake runs once in a component's life, even if the component is disabled; only the enable
    // notice depends on that switch.
    if (!component._awoken) {
        component._awoken = true;
        component.Awake();
    }
    // Tested after Awake, which may have disabled the component, deactivated its object or
    // destroyed it.
    if (component._enabled && component._gameObject->ActiveInHierarchy() && !component._destroyed)
        DeliverEnable(component);
}

void Application::DeliverEnable(Component& component)
{
    if (component._enabledNotified)
        return;
    // Set before the notice, so a nested call from OnEnable does not deliver it a second time.
    component._enabledNotified = true;
    // Listed before the notice: the notice may switch the component off again, which unlists it.
    JoinPhaseLists(component);
    component.OnEnable();
}

void Application::DeliverDisable(Component& component)
{
    // OnDisable is paired with OnEnable: a component that was not told it was enabled is not told
    // it was disabled.
    if (!component._enabledNotified)
        return;
    component._enabledNotified = false;
    LeavePhaseLists(component);
    component.OnDisable();
}

void Application::JoinPhaseLists(Component& component)
{
    // An unstarted component goes on the start list alone. StartNewComponents calls this again
    // once it is marked started, and then it joins the update lists.
    if (!component._started) {
        _toStart.Add(component);
        return;
    }
    if (!(component._emptyPhases & Component::UpdatePhase))
        _updating.Add(component);
    if (!(component._emptyPhases & Component::LateUpdatePhase))
        _lateUpdating.Add(component);
}

void Application::LeavePhaseLists(Component& component)
{
    if (component._lists == 0)
        return;
    _toStart.Remove(component);
    _updating.Remove(component);
    _lateUpdating.Remove(component);
}

void Application::NotifyActivation(GameObject& object, bool becameActive)
{
    // Copy: a notice may add components to this object.
    std::vector<Component*> components;
    for (auto& c : object._components)
        if (c.get() != object._transform)
            components.push_back(c.get());
    for (auto* c : components) {
        if (becameActive) {
            // A component that was already awake gets its enable notice at once, even while a
            // batch is open.
            if (_batchDepth > 0 && !c->_awoken)
                continue; // the batch wakes it
            Wake(*c);
        } else {
            DeliverDisable(*c);
            // Deactivation ends the coroutines even of a component that was already disabled and
            // so gets no notice.
            StopCoroutines(c);
        }
    }
    std::vector<Transform*> children = object._transform->_children;
    // A child switched off by itself was inactive before and remains so; nothing changes for its
    // subtree, which is skipped.
    for (auto* child : children)
        if (child->GetGameObject()._activeSelf)
            NotifyActivation(child->GetGameObject(), becameActive);
}

void Application::BeginBatch() { ++_batchDepth; }

void Application::WakeNow(Component& component)
{
    // Taken off the batch first, so that EndBatch does not handle it again. Outside a batch there
    // is nothing to remove.
    std::erase(_batchPending, &component);
    if (component._gameObject->ActiveInHierarchy())
        Wake(component);
}

void Application::EndBatch()
{
    // An unmatched call is ignored, and closing an inner batch only lowers the depth, for example
    // from 2 to 1.
    if (_batchDepth == 0 || --_batchDepth > 0)
        return;
    // Moved out because an Awake may register components or open a batch of its own, which would
    // change the list during the walk.
    auto pending = std::move(_batchPending);
    _batchPending.clear();
    // Stable, so equal orders keep registration order: orders 0, -100, 0 become -100, then the
    // first 0, then the second.
    std::stable_sort(pending.begin(), pending.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    std::vector<std::shared_ptr<LifeToken>> tokens;
    tokens.reserve(pending.size());
    for (auto* c : pending)
        tokens.push_back(c->Token());
    for (auto& token : tokens) {
        auto* c = static_cast<Component*>(token->Target);
        // Components on inactive objects leave the batch without waking; activating the object
        // wakes them later.
        if (c && c->_gameObject->ActiveInHierarchy())
            Wake(*c);
    }
}

// --- destruction -------------------------------------------------------------------------------

void Application::DestroyComponentNow(Component& component)
{
    if (component._destroyed)
        return;
    // The order of notices is OnDisable, then OnDestroy, and a component that never woke gets
    // neither. Memory is not released here; the caller does that.
    DeliverDisable(component);
    StopCoroutines(&component);
    if (component._awoken)
        component.OnDestroy();
    component._destroyed = true;
}

void Application::DestroyNow(GameObject& object)
{
    // Gather the subtree first: notices may re-parent or create objects.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto* child : o->_transform->_children)
            stack.push_back(&child->GetGameObject());
    }
    for (auto* o : subtree) {
        // Marks the object so that Find passes over it and a Destroy call from one of its handlers
        // is ignored.
        o->_destroyPending = true;
        for (auto& c : o->_components)
            if (c.get() != o->_transform)
                DestroyComponentNow(*c);
    }
    // Detached only after the notices, so handlers still see the object in its place in the
    // hierarchy.
    object._transform->DetachFromParent();
    // Their members are in no phase list any more (the disable notices took them off), but they
    // may still wait to join or to wake.
    if (!_incoming.empty() || !_batchPending.empty()) {
        // A set keeps the two filters below linear, however large the subtree is.
        std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
        auto isDoomedComponent = [&](Component* c) { return doomed.count(c->_gameObject) > 0; };
        std::erase_if(_incoming, isDoomedComponent);
        std::erase_if(_batchPending, isDoomedComponent);
    }
    // Children's transforms point at parents that die together; cut the links so no destructor
    // walks into freed memory.
    for (auto* o : subtree) {
        o->_transform->_parent = nullptr;
        o->_transform->_children.clear();
    }
    // Freed oldest first, as the object list holds them.
    std::sort(subtree.begin(), subtree.end(), [](GameObject* a, GameObject* b) { return a->_slot < b->_slot; });
    for (auto* o : subtree)
        ReleaseSlots(*o);
}

void Application::ReleaseSlots(GameObject& object)
{
    if (object._rootSlot >= 0) {
        _roots[static_cast<std::size_t>(object._rootSlot)] = nullptr;
        object._rootSlot = -1;
        ++_deadRoots;
    }
    ++_deadObjects;
    // Frees the object, so the reference is dead after this line. The entry stays as a null and
    // other objects keep their slot numbers.
    _objects[object._slot].reset();
}

void Application::CompactObjectLists()
{
    // Closing the gaps moves objects down; doing it only once the gaps are half the list keeps
    // the cost per destroyed object constant.
    if (_deadObjects > 0 && _deadObjects * 2 >= _objects.size()) {
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
        for (std::size_t i = 0; i < _objects.size(); ++i)
            _objects[i]->_slot = i;
        _deadObjects = 0;
    }
    if (_deadRoots > 0 && _deadRoots * 2 >= _roots.size()) {
        std::erase(_roots, nullptr);
        for (std::size_t i = 0; i < _roots.size(); ++i)
            _roots[i]->_rootSlot = static_cast<std::ptrdiff_t>(i);
        _deadRoots = 0;
    }
}

void Application::DestroyPending()
{
    // Destroying may ask for more destruction (OnDestroy handlers); run until nothing is left.
    while (!_pendingDestroy.empty()) {
        // Requests made by handlers land in the emptied member list and are taken by the next pass
        // of the outer loop.
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& token : pending) {
            Object* target = token->Target;
            if (!target)
                continue;
            if (target->IsGameObject()) {
                DestroyNow(*static_cast<GameObject*>(target));
            } else {
                auto* component = static_cast<Component*>(target);
                DestroyComponentNow(*component);
                // Read before the erase below, which frees the component. The incoming and batch
                // lists hold plain pointers and must be cleaned first for the same reason.
                auto* owner = component->_gameObject;
                // A joined component has already left the incoming list, so the search is spared.
                if (!component->_joined)
                    std::erase(_incoming, component);
                std::erase(_batchPending, component);
                std::erase_if(owner->_components, [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
                owner->RecountKinds();
            }
        }
    }
    CompactObjectLists();
}

void Application::DestroyAllObjects(bool keepSurvivors)
{
    std::vector<GameObject*> roots;
    for (auto* r : _roots)
        if (r && (!keepSurvivors || !r->_dontDestroyOnLoad))
            roots.push_back(r);
    // Tokens guard against a handler of one root causing a later root to be freed before its turn.
    std::vector<std::shared_ptr<LifeToken>> tokens;
    for (auto* r : roots)
        tokens.push_back(r->Token());
    for (auto& token : tokens)
        if (auto* o = static_cast<GameObject*>(token->Target))
            DestroyNow(*o);
    DestroyPending();
    if (!keepSurvivors) {
        // Objects created by OnDestroy handlers during teardown.
        for (std::size_t i = 0; i < _roots.size(); ++i)
            if (_roots[i])
                DestroyNow(*_roots[i]);
        CompactObjectLists();
    }
}

// --- scenes ------------------------------------------------------------------------------------

void Application::RegisterScene(int buildIndex, std::string name, SceneBuilder builder)
{
    // Registering an index again replaces the earlier scene.
    _scenes[buildIndex] = {std::move(name), std::move(builder)};
}

void Application::LoadScene(int buildIndex)
{
    if (!_scenes.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    // One request is kept, so the last valid call before the end of the frame wins.
    _sceneToLoad = buildIndex;
}

void Application::LoadSceneNow(int buildIndex)
{
    if (_inFrame) {
        // Tearing the scene down now would destroy the objects the frame is still walking.
        Log::Error("LoadSceneNow was called inside a frame; the scene loads at the end of this frame instead");
        LoadScene(buildIndex);
        return;
    }
    ReplaceScene(buildIndex);
}

void Application::ReplaceScene(int buildIndex)
{
    // Looked up before anything is destroyed, so an unknown index leaves the current scene
    // standing.
    auto it = _scenes.find(buildIndex);
    if (it == _scenes.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    DestroyAllObjects(true);
    // Set between teardown and build: OnDestroy handlers still see the old index, while the
    // builder and the new objects see the new one.
    _activeScene = buildIndex;
    BeginBatch();
    it->second.Builder(*this);
    EndBatch();
}

std::string Application::ActiveSceneName() const
{
    auto it = _scenes.find(_activeScene);
    return it == _scenes.end() ? std::string() : it->second.Name;
}

// --- coroutines --------------------------------------------------------------------------------

Coroutine Application::StartCoroutine(Task<> task, Component* owner) { return _routines.Start(std::move(task), owner); }
void Application::StopCoroutine(Coroutine routine) { _routines.Stop(routine); }
void Application::StopCoroutines(Component* owner) { _routines.StopOwnedBy(owner); }
int Application::RunningCoroutineCount() const { return _routines.RunningCount(); }

// --- systems -----------------------------------------------------------------------------------

void Application::InsertSystem(std::unique_ptr<EngineSystem> system)
{
    // Upper bound places a system after those of equal order: adding 20 to 10, 20, 30 gives 10,
    // 20, 20, 30, with the new one third.
    auto at = std::upper_bound(_systems.begin(), _systems.end(), system->Order(),
                               [](int order, const std::unique_ptr<EngineSystem>& s) { return order < s->Order(); });
    _systems.insert(at, std::move(system));
}

// --- frame loop --------------------------------------------------------------------------------

void Application::PostToMainThread(std::function<void()> work)
{
    std::lock_guard lock(_mainThreadMutex);
    _mainThreadQueue.push_back(std::move(work));
    // Set while the lock is held, so the flag and the queue change together for RunPostedWork.
    _mainThreadWorkPosted.store(true, std::memory_order_release);
}

void Application::MergeIncomingComponents()
{
    for (auto* c : _incoming)
        c->_joined = true;
    _incoming.clear();
}

void Application::Step(float unscaledDelta)
{
    // Measured before any work, so the time this frame takes counts towards the next one.
    const float delta = FrameDelta(unscaledDelta);
    _inFrame = true;
    // A frame that throws (a failing component) still ends; the next frame or scene load may follow.
    struct FrameEnd {
        bool& InFrame;
        ~FrameEnd() { InFrame = false; }
    } frameEnd{_inFrame};

    AdvanceClocks(delta);
    RunPostedWork();
    ReadPlatformEvents();
    MergeIncomingComponents();
    ForEachSystem(&EngineSystem::EarlyUpdate);

    // Components registered from here on may start from the next frame.
    StartNewComponents();
    RunComponentPhase(_updating, [](Component& c) { c.Update(); });
    _routines.ResumeReady(false);
    ForEachSystem(&EngineSystem::PostUpdate);
    RunComponentPhase(_lateUpdating, [](Component& c) { c.LateUpdate(); });
    ForEachSystem(&EngineSystem::PostLateUpdate);

    // Reproducible runs (fixed step: tests, screenshots, headless) draw every frame.
    if (_options.FixedDeltaTime > 0 || _batterySaver.ShouldDraw(_time.UnscaledTimeSinceStart()))
        Draw();
    _routines.ResumeReady(true);
    ForEachSystem(&EngineSystem::EndOfFrame);

    // No phase is walking objects by now. Pending objects go before a scene change, so the new
    // scene is not built among them.
    DestroyPending();
    LoadRequestedScene();
    _routines.CollectFinished();
    CommitSettings();
    _playSinceBackup += _time.UnscaledDeltaTime();
    if (_playSinceBackup >= BackupIntervalSeconds)
        BackUpSettings();
}

float Application::FrameDelta(float unscaledDelta)
{
    // A delta given by the caller is used as it is: it is not capped and does not touch the time
    // of the last measured step.
    if (unscaledDelta >= 0)
        return unscaledDelta;
    if (_options.FixedDeltaTime > 0) {
        unscaledDelta = _options.FixedDeltaTime;
    } else {
        double now = SteadySeconds();
        double target = _time.TargetFrameRate() > 0 ? 1.0 / _time.TargetFrameRate() : 1.0 / 60;
        // The first measured frame has no predecessor and takes the target length, 1/60 s at 60
        // frames per second.
        unscaledDelta = _lastStepTime > 0 ? static_cast<float>(now - _lastStepTime) : static_cast<float>(target);
        _lastStepTime = now;
    }
    // Caps a long stall, so that it does not reach the game as one huge step.
    return std::min(unscaledDelta, FrameClock::MaximumDeltaTime);
}

void Application::AdvanceClocks(float unscaledDelta)
{
    _time.BeginFrame(unscaledDelta);
    // The wall clock moves by unscaled time, and only when it was set and told to follow the
    // frames.
    if (_clock.IsSet() && _clock.AdvancesWithFrames())
        _clock.Advance(std::chrono::duration<double>(unscaledDelta));
}

void Application::RunPostedWork()
{
    // Most frames find nothing posted: they take no lock.
    if (!_mainThreadWorkPosted.load(std::memory_order_acquire))
        return;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(_mainThreadMutex);
        // Swapped out so the work runs without the lock: an item that posts more work would
        // otherwise deadlock. What it posts runs in the next frame.
        work.swap(_mainThreadQueue);
        _mainThreadWorkPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& w : work)
        w();
}

void Application::ReadPlatformEvents()
{
    PlatformEvents events;
    // Polling comes first, so that BeginFrame and the input check below work with what has just
    // arrived.
    _platform->PollEvents(events, _input);
    _input.BeginFrame();
    const double now = _time.UnscaledTimeSinceStart();
    if (_input.HadInput())
        _batterySaver.NoteInput(now);
    if (events.Paused)
        SendPause(*events.Paused);
    if (events.Focused)
        SendFocus(*events.Focused);
    // Quit only raises a flag, so this frame still runs to its end.
    if (events.QuitRequested)
        Quit(0);
}

void Application::ForEachSystem(void (EngineSystem::*phase)())
{
    for (auto& s : _systems)
        (s.get()->*phase)();
}

namespace {

bool ActiveAndEnabled(const Component& c) { return c.Enabled() && c.GetGameObject().ActiveInHierarchy(); }

} // namespace

void Application::StartNewComponents()
{
    _toStart.Walk([this](Component& c) {
        // Components registered in this frame wait on the list for the next.
        if (!c._joined || c._started || !c._awoken || c._destroyed || !ActiveAndEnabled(c))
            return;
        // Must precede JoinPhaseLists, which would otherwise put the component back on the start
        // list. Joining before Start lets the component update in this same frame, and lets a
        // Start that disables it take it off again.
        c._started = true;
        _toStart.Remove(c);
        JoinPhaseLists(c);
        c.Start();
    });
}

template <class Call>
void Application::RunComponentPhase(ComponentPhaseList& list, Call call)
{
    list.Walk([&](Component& c) {
        // The list holds exactly the started components that are active and enabled: the
        // notices that change that take them off before anything else runs.
        assert(!c._destroyed && ActiveAndEnabled(c));
        call(c);
    });
}

void Application::LeaveEmptyPhase(Component& component, std::uint8_t phaseBit)
{
    // The bit stays set, so JoinPhaseLists skips this phase when the component is enabled again.
    component._emptyPhases |= phaseBit;
    if (phaseBit == Component::UpdatePhase)
        _updating.Remove(component);
    else if (phaseBit == Component::LateUpdatePhase)
        _lateUpdating.Remove(component);
}

void Application::Draw()
{
    if (!_platform->ShowsFrames())
        return;
    _platform->GetRenderer().Clear(Color::Black());
    ForEachSystem(&EngineSystem::Render);
    _platform->Present();
    ++_drawnFrames;
}

void Application::LoadRequestedScene()
{
    if (_sceneToLoad < 0)
        return;
    int index = _sceneToLoad;
    // Cleared before the scene is replaced, so a LoadScene call made by the builder or a handler
    // survives and is served at the end of the next frame.
    _sceneToLoad = -1;
    ReplaceScene(index);
}

void Application::StepFrames(int frames)
{
    for (int i = 0; i < frames && !_quitRequested; ++i)
        Step();
}

void Application::StepSeconds(double seconds)
{
    const float dt = _options.FixedDeltaTime > 0 ? _options.FixedDeltaTime : 1.0f / 60;
    // Adding a half rounds to the nearest frame: half a second divided by the float 1/60 gives
    // just under 30, which plain truncation would turn into 29.
    int frames = static_cast<int>(seconds / dt + 0.5);
    StepFrames(frames);
}

int Application::Run(double wallSeconds)
{
    const double began = SteadySeconds();
    while (!_quitRequested) {
        double start = SteadySeconds();
        Step();
        if (start - began >= wallSeconds || SteadySeconds() - began >= wallSeconds)
            break;
        int fps = _time.TargetFrameRate();
        if (_options.FixedDeltaTime <= 0 && fps > 0) {
            // At 60 frames per second, a frame that took 6 ms leaves about 10.7 ms to sleep; one
            // that overran sleeps not at all.
            double left = 1.0 / fps - (SteadySeconds() - start);
            if (left > 0)
                _platform->Sleep(left);
        }
    }
    // Sent after a time-out too, in which case the exit code is still 0 unless Quit set another.
    SendQuit();
    return _exitCode;
}

void Application::Quit(int exitCode)
{
    _quitRequested = true;
    _exitCode = exitCode;
}

void Application::CommitSettings()
{
    if (_settings && _settings->IsDirty())
        _settings->Commit();
}

void Application::FlushSettings()
{
    if (_settings)
        _settings->Flush();
}

void Application::BackUpSettings()
{
    // Reset before the attempt, so a failed backup is tried again after a full interval and not in
    // each frame.
    _playSinceBackup = 0;
    if (!_backups || !_settings || !_settings->IsPersistent())
        return;
    std::string error;
    // Backups use the real time: the wall clock may be set to any date by tests and the simulator.
    if (!_backups->Make(*_settings, std::chrono::system_clock::now(), &error))
        Log::Warning(fmt::format("SaveBackups: no backup of the settings this time: {}", error));
}

/// Application notices follow execution order like every other phase (creation order among equals), so
/// that a component that must see a notice before another can say so by its order.
template <class F>
static void ForEachAwake(const std::vector<std::unique_ptr<GameObject>>& objects, F&& f)
{
    // Takes in components that are not awake as well. The callers' functions do the filtering at
    // the moment of delivery, because an earlier notice may have changed a later component's
    // state.
    std::vector<Component*> components;
    for (auto& o : objects)
        if (o)
            for (auto& c : o->Components())
                components.push_back(c.get());
    std::stable_sort(components.begin(), components.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    std::vector<std::shared_ptr<LifeToken>> tokens;
    tokens.reserve(components.size());
    for (auto* c : components)
        tokens.push_back(c->Token());
    for (auto& token : tokens)
        if (auto* c = static_cast<Component*>(token->Target))
            f(*c);
}

void Application::SendPause(bool paused)
{
    _batterySaver.SetHidden(paused, _time.UnscaledTimeSinceStart());
    ForEachAwake(_objects, [&](Component& c) {
        // Components on inactive objects are not told about a pause.
        if (c._awoken && !c._destroyed && c.GetGameObject().ActiveInHierarchy())
            c.OnApplicationPause(paused);
    });
    for (auto& s : _systems)
        s->OnApplicationPause(paused);
    // Settings are written after components and systems were notified, so whatever they store in
    // response is included.
    if (paused)
        FlushSettings();
    else
        CommitSettings();
}

void Application::SendFocus(bool focused)
{
    _batterySaver.SetFocused(focused, _time.UnscaledTimeSinceStart());
    ForEachAwake(_objects, [&](Component& c) {
        if (c._awoken && !c._destroyed && c.GetGameObject().ActiveInHierarchy())
            c.OnApplicationFocus(focused);
    });
    for (auto& s : _systems)
        s->OnApplicationFocus(focused);
    // The reverse of pausing: losing focus needs the full flush, while gaining it needs only a
    // commit.
    if (focused)
        CommitSettings();
    else
        FlushSettings();
}

void Application::SendQuit()
{
    if (_quitSent)
        return;
    // Set before delivery, so a handler that calls SendQuit again causes no second round.
    _quitSent = true;
    ForEachAwake(_objects, [&](Component& c) {
        // Unlike pause and focus, the quit notice also reaches components on inactive objects,
        // provided they have woken.
        if (c._awoken && !c._destroyed)
            c.OnApplicationQuit();
    });
    for (auto& s : _systems)
        s->OnApplicationQuit();
    FlushSettings();
}

} // namespace civic::engine
