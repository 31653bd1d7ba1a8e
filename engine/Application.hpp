#pragma once

#include "engine/BatterySaver.hpp"
#include "engine/Clock.hpp"
#include "engine/ComponentPhaseList.hpp"
#include "engine/Coroutine.hpp"
#include "engine/CoroutineScheduler.hpp"
#include "engine/EngineSystem.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Platform.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace civic::engine {

class SaveBackups;
class SettingsStore;

struct ApplicationOptions {
    /// Where progress is kept; empty means the default data folder.
    std::filesystem::path DataFolder;
    /// Keep settings in memory only (tools and tests that must not touch the disk).
    bool InMemorySettings = false;
    /// Back up the settings store at start and after every `BackupIntervalSeconds` of play (see SaveBackups).
    bool KeepBackups = true;
    /// Files of the data folder (names, no folders) that every backup carries beside the settings store:
    /// the documents the game saves on its own.
    std::vector<std::string> BackedUpFiles;
    std::uint64_t Seed = 1;
    /// Fixed step in seconds; 0 runs in real time (the window).
    float FixedDeltaTime = 1.0f / 60.0f;
    int TargetFrameRate = 60;
    /// How long the ads service's rewarded video plays, and how long it takes to initialise.
    float AdsVideoSeconds = 0;
    float AdsInitSeconds = 0;
};

/// Builds a scene's objects (from content) into the application.
using SceneBuilder = std::function<void(Application&)>;

/// A template that instantiation builds a fresh copy of; the builder fills the new root object.
struct Prefab {
    Prefab() = default;
    Prefab(std::string name, std::function<void(GameObject& root)> build,
           std::function<std::unique_ptr<Transform>()> makeTransform = {})
        : Name(std::move(name)), Build(std::move(build)), MakeTransform(std::move(makeTransform))
    {
    }

    std::string Name;
    std::function<void(GameObject& root)> Build;
    /// Makes the root's transform when it is not a plain one (UI templates use a RectTransform).
    std::function<std::unique_ptr<Transform>()> MakeTransform;
};

/// The host: owns every object, the frame loop, the clocks, input, the platform and the settings
/// store. One Application is current at a time (tests make one per case); facades such as Time,
/// Input, Clock and Settings reach it through Current().
class Application {
public:
    Application(ApplicationOptions options, std::unique_ptr<Platform> platform);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // --- objects -------------------------------------------------------------------------------
    /// A new active root (or child of `parent`) object with a plain transform.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    /// A new object whose transform is of kind T (RectTransform for UI).
    template <class TransformT>
    GameObject& CreateGameObjectWith(std::string name, Transform* parent = nullptr)
    {
        return CreateObject(std::move(name), parent, std::make_unique<TransformT>());
    }
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

    /// Destroys at the end of the frame: a game object with its subtree, or one component.
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject& object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (auto* c : AllComponents(includeInactive))
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (auto* c : AllComponents(includeInactive))
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        return out;
    }
    GameObject* Find(std::string_view name) const;
    /// Objects made without a parent (or lifted to the root to survive scene loads), oldest first.
    std::vector<GameObject*> RootObjects() const;
    /// Changes whenever an object is moved to another parent, so that caches built from who is
    /// under whom (the canvases' order, what a canvas group covers) know when to rebuild.
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }

    /// While a batch is open, new components wait; closing it wakes them all in execution order
    /// (so that, for example, every manager registers before ordinary components look for it).
    void BeginBatch();
    void EndBatch();
    /// Wakes a component at once even inside a batch (objects created on demand must be ready
    /// before the call that made them returns).
    void WakeNow(Component& component);

    // --- scenes --------------------------------------------------------------------------------
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    /// Replaces the current scene at the end of the frame; objects marked to survive stay.
    void LoadScene(int buildIndex);
    /// Loads at once (start-up, tests). Inside a frame it would destroy objects the frame is still
    /// walking, so there it reports the mistake and loads at the end of the frame, as LoadScene.
    void LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return _activeScene; }
    std::string ActiveSceneName() const;

    // --- frame loop ----------------------------------------------------------------------------
    /// Runs one frame; `unscaledDelta` < 0 takes the fixed step (or the measured time in real-time mode).
    void Step(float unscaledDelta = -1);
    void StepFrames(int frames);
    void StepSeconds(double seconds);
    /// Runs until Quit (or the platform asks to quit), or until `wallSeconds` have passed (after at
    /// least one frame); returns the exit code.
    int Run(double wallSeconds = std::numeric_limits<double>::infinity());
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return _quitRequested; }
    void SendPause(bool paused);
    void SendFocus(bool focused);
    /// Delivers the quit notice to every component and system (once).
    void SendQuit();

    /// Work posted from other threads; run at the start of the next frame on the main thread.
    void PostToMainThread(std::function<void()> work);

    // --- coroutines ----------------------------------------------------------------------------
    Coroutine StartCoroutine(Task<> task, Component* owner);
    void StopCoroutine(Coroutine routine);
    void StopCoroutines(Component* owner);
    /// Number of coroutines still waiting (tests).
    int RunningCoroutineCount() const;

    // --- services ------------------------------------------------------------------------------
    FrameClock& FrameTime() { return _time; }
    const FrameClock& FrameTime() const { return _time; }
    InputState& Inputs() { return _input; }
    Random& Rng() { return _random; }
    WallClock& Wall() { return _clock; }
    Platform& Display() { return *_platform; }
    ResourceRegistry& Resources() { return _resources; }
    /// Which frames of the real-time loop are drawn (fixed-step runs draw every frame, whatever it says).
    engine::BatterySaver& FramePacing() { return _batterySaver; }
    /// The player asked for less motion: camera pans put the camera at their goal, panel fades are
    /// shorter and bursts of coins are left out (each where it is played).
    bool ReducedMotion() const { return _reducedMotion; }
    void SetReducedMotion(bool reduced) { _reducedMotion = reduced; }
    /// Frames drawn and presented since start.
    std::uint64_t DrawnFrames() const { return _drawnFrames; }
    SettingsStore& Settings() { return *_settings; }
    /// The rolling backups of the data folder; null with in-memory settings or `KeepBackups` off.
    SaveBackups* Backups() { return _backups.get(); }
    const ApplicationOptions& Options() const { return _options; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    /// Adds a system; systems run in Order within each phase.
    template <class S, class... Args>
    S& AddSystem(Args&&... args)
    {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        const std::size_t slot = SystemSlot<S>();
        if (_systemsBySlot.size() <= slot)
            _systemsBySlot.resize(slot + 1, nullptr);
        _systemsBySlot[slot] = system.get();
        InsertSystem(std::move(system));
        return ref;
    }
    /// The system added as S, or null. Cheap enough for per-frame code (an index, no lookup).
    template <class S>
    S* GetSystem() const
    {
        const std::size_t slot = SystemSlot<S>();
        return slot < _systemsBySlot.size() ? static_cast<S*>(_systemsBySlot[slot]) : nullptr;
    }

    /// Runs `reset` now and at every later Application start, so per-type static state (single
    /// instances) begins each run clean, as it would in a fresh process.
    static void RegisterStaticReset(void (*reset)());

    /// Play time between two backups of the settings store.
    static constexpr double BackupIntervalSeconds = 3600;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    /// A small number per system class, the same in every application of the process.
    static std::size_t NextSystemSlot();
    template <class S>
    static std::size_t SystemSlot()
    {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }

    GameObject& CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void RegisterComponent(Component& component);
    void Wake(Component& component);
    void NotifyActivation(GameObject& object, bool becameActive);
    void DeliverEnable(Component& component);
    void DeliverDisable(Component& component);
    /// Puts an enabled component on the lists of the phases it takes part in.
    void JoinPhaseLists(Component& component);
    void LeavePhaseLists(Component& component);
    /// The component's class keeps the empty default of a phase: it leaves that phase for good.
    void LeaveEmptyPhase(Component& component, std::uint8_t phaseBit);
    void NoteHierarchyChange() { ++_hierarchyVersion; }
    std::vector<Component*> AllComponents(bool includeInactive) const;
    void InsertSystem(std::unique_ptr<EngineSystem> system);

    void ReplaceScene(int buildIndex);

    // The phases of a frame, in the order Step runs them.
    float FrameDelta(float unscaledDelta);
    void AdvanceClocks(float unscaledDelta);
    void RunPostedWork();
    void ReadPlatformEvents();
    void MergeIncomingComponents();
    void ForEachSystem(void (EngineSystem::*phase)());
    void StartNewComponents();
    template <class Call>
    void RunComponentPhase(ComponentPhaseList& list, Call call);
    void Draw();
    void LoadRequestedScene();

    void DestroyPending();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyAllObjects(bool keepSurvivors);
    /// Frees a destroyed object's slot in the object list (and the root list).
    void ReleaseSlots(GameObject& object);
    /// Closes the gaps destroyed objects left, once they are many.
    void CompactObjectLists();
    void CommitSettings();
    /// Commits and folds the store's log into its database: for the moments after which the game may not
    /// run again (pause, focus loss, quit).
    void FlushSettings();
    void BackUpSettings();

    ApplicationOptions _options;
    std::unique_ptr<Platform> _platform;
    std::filesystem::path _dataFolder;
    std::unique_ptr<SaveBackups> _backups;
    std::unique_ptr<SettingsStore> _settings;
    /// Unscaled play time since the last backup.
    double _playSinceBackup = 0;
    FrameClock _time;
    InputState _input;
    Random _random;
    WallClock _clock;
    ResourceRegistry _resources;
    engine::BatterySaver _batterySaver;
    std::uint64_t _drawnFrames = 0;
    bool _reducedMotion = false;

    // Both lists keep creation order; a destroyed object leaves a null behind (so that destroying
    // many objects costs no more than walking them once), and the gaps are closed now and then.
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::size_t _deadObjects = 0;
    std::size_t _deadRoots = 0;
    std::uint64_t _hierarchyVersion = 0;
    std::uint64_t _transformClock = 0; ///< changes of any transform's pose (see Transform::Position)

    ComponentPhaseList _toStart{Component::StartPhase};
    ComponentPhaseList _updating{Component::UpdatePhase};
    ComponentPhaseList _lateUpdating{Component::LateUpdatePhase};
    std::vector<Component*> _incoming; ///< registered this frame; they may start from the next frame
    std::vector<Component*> _batchPending;
    int _batchDepth = 0;
    std::vector<std::shared_ptr<LifeToken>> _pendingDestroy;
    std::uint64_t _sequence = 0;

    CoroutineScheduler _routines;

    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<EngineSystem*> _systemsBySlot;

    struct SceneEntry {
        std::string Name;
        SceneBuilder Builder;
    };
    std::map<int, SceneEntry> _scenes;
    int _activeScene = -1;
    int _sceneToLoad = -1;

    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadQueue;
    std::atomic<bool> _mainThreadWorkPosted{false};

    bool _quitRequested = false;
    bool _quitSent = false;
    int _exitCode = 0;
    bool _inFrame = false; ///< between the start and the end of Step
    Application* _previous = nullptr;
    double _lastStepTime = 0;
};

} // namespace civic::engine
