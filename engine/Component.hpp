#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace civic::engine {

class GameObject;
class Transform;
class Application;
class ComponentPhaseList;
class CoroutineScheduler;

/// The kinds of component that the host's per-frame passes (layout, drawing, hit testing) look for
/// on every object they walk. A component's kinds are fixed by its class's constructor; an object
/// keeps the union of its components' kinds, so a pass passes over an object with one test and
/// reaches the component it wants without a dynamic_cast. A class that owns a kind declares
/// `KindOwner` (itself) and `Kind`, and GetComponent<ThatClass> then takes the fast way too.
struct PassKind {
    static constexpr std::uint32_t Transform = 1u << 0;
    static constexpr std::uint32_t RectTransform = 1u << 1;
    static constexpr std::uint32_t Canvas = 1u << 2;
    static constexpr std::uint32_t CanvasGroup = 1u << 3;
    static constexpr std::uint32_t Graphic = 1u << 4;
    static constexpr std::uint32_t LayoutGroup = 1u << 5;
    static constexpr std::uint32_t Selectable = 1u << 6;
    static constexpr std::uint32_t RectMask = 1u << 7;
};

/// T owns a pass kind: exactly the components that are a T carry it.
template <class T>
concept OwnsPassKind = requires {
    typename T::KindOwner;
    { T::Kind } -> std::convertible_to<std::uint32_t>;
} && std::is_same_v<typename T::KindOwner, T>;

/// A behaviour attached to a game object. The host calls the lifecycle notices in this order:
/// Awake (once, when the object is first active), OnEnable (each time it becomes active and
/// enabled), Start (once, before its first Update), Update and LateUpdate (each frame while active
/// and enabled), OnDisable, and OnDestroy (once, at the end of the frame in which it was destroyed,
/// if Awake ran). Application pause, focus and quit notices reach every awake component.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    /// The pass kinds of this component's class (see PassKind).
    std::uint32_t Kinds() const { return _kinds; }

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Application& App() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Lower runs earlier in every phase; must be the same for every object of a type.
    virtual int ExecutionOrder() const { return 0; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Runs the task at once up to its first wait; it then belongs to this component: it stops when
    /// the component is destroyed or its object deactivated, and is never resumed after that.
    Coroutine StartCoroutine(Task<> task);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    std::string ToString() const override;

protected:
    /// For classes that own a pass kind; `kinds` includes the kinds of every base class.
    explicit Component(std::uint32_t kinds) : _kinds(kinds) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The host calls Update and LateUpdate only on components whose class overrides them: the
    /// first call that reaches one of these empty defaults tells it so, and it stops calling. An
    /// override therefore never calls Component::Update or Component::LateUpdate.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Application;
    friend class GameObject;
    friend class ComponentPhaseList;
    friend class CoroutineScheduler;

    // Bits of _lists and _emptyPhases: the host's lists of components to start, to update and to
    // late-update.
    static constexpr std::uint8_t StartPhase = 1;
    static constexpr std::uint8_t UpdatePhase = 2;
    static constexpr std::uint8_t LateUpdatePhase = 4;

    GameObject* _gameObject = nullptr;
    std::uint64_t _sequence = 0;   ///< creation order, breaks ties of execution order
    int _executionOrder = 0;       ///< ExecutionOrder(), read once when the component is registered
    int _liveRoutines = 0;         ///< coroutines it owns that are neither done nor stopped
    std::uint32_t _kinds = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledNotified = false; ///< OnEnable delivered and OnDisable not yet
    bool _destroyed = false;       ///< OnDestroy delivered
    bool _joined = false;          ///< registered before the running frame began, so it may start
    std::uint8_t _lists = 0;       ///< the phase lists that hold it
    std::uint8_t _emptyPhases = 0; ///< phases its class leaves empty, learned on their first call
};

} // namespace civic::engine
