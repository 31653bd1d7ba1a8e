#pragma once

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Transform.hpp"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace civic::engine {

class Application;

/// A named node of the scene: a transform, components, an active flag. Created and owned by the
/// Application; destroyed with Application::Destroy at the end of the frame.
class GameObject : public Object {
public:
    GameObject(Application& app, std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    Application& App() const { return *_app; }
    Transform& GetTransform() const { return *_transform; }
    /// The transform as a derived kind (for UI objects made with a RectTransform), or null.
    template <class T>
    T* GetTransformAs() const
    {
        if constexpr (OwnsPassKind<T>)
            return (_transform->_kinds & T::Kind) ? static_cast<T*>(_transform) : nullptr;
        else
            return dynamic_cast<T*>(_transform);
    }

    /// Whether a live component of any of `kinds` (PassKind bits) is on this object.
    bool HasKinds(std::uint32_t kinds) const { return (_kinds & kinds) != 0; }
    /// Calls `f(T&)` for each live component of T's kind, in order (T owns a pass kind).
    template <OwnsPassKind T, class F>
    void ForEachOfKind(F&& f) const
    {
        if (!(_kinds & T::Kind))
            return;
        for (auto& c : _components)
            if ((c->_kinds & T::Kind) && !c->_destroyed)
                f(*static_cast<T*>(c.get()));
    }

    bool ActiveSelf() const { return _activeSelf; }
    /// Cached: kept up to date by SetActive and re-parenting, so the frame loop can ask cheaply.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating or deactivating notifies every component of the subtree whose state changes.
    void SetActive(bool active);

    /// Adds a component; unless the host is building a batch (scene load, instantiation), its Awake
    /// and OnEnable run before this returns when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const
    {
        if constexpr (OwnsPassKind<T>) {
            if (!(_kinds & T::Kind))
                return nullptr;
            for (auto& c : _components)
                if ((c->_kinds & T::Kind) && !c->_destroyed)
                    return static_cast<T*>(c.get());
        } else {
            for (auto& c : _components)
                if (!c->_destroyed)
                    if (auto* t = dynamic_cast<T*>(c.get()))
                        return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        if constexpr (OwnsPassKind<T>) {
            ForEachOfKind<T>([&](T& t) { out.push_back(&t); });
        } else {
            for (auto& c : _components)
                if (!c->_destroyed)
                    if (auto* t = dynamic_cast<T*>(c.get()))
                        out.push_back(t);
        }
        return out;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (auto* child : _transform->Children())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (auto* child : _transform->Children())
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = _transform; t; t = t->Parent())
            if (auto* found = t->GetGameObject().GetComponent<T>())
                return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Survives scene loads; only root objects can be marked (children go with their root).
    bool SurvivesSceneLoad() const { return _dontDestroyOnLoad; }

    std::string ToString() const override;

private:
    friend class Application;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    /// The union of the live components' kinds, after one was destroyed.
    void RecountKinds();
    /// Called after re-parenting: delivers the enable/disable notices the move caused.
    void OnHierarchyChanged(bool wasActiveInHierarchy);
    /// Recomputes the cached flag of this object and its subtree from the active flags.
    void RefreshActiveInHierarchy();

    Application* _app;
    Transform* _transform; ///< owned as the first entry of _components
    std::vector<std::unique_ptr<Component>> _components;
    std::uint32_t _kinds = 0; ///< of the live components, transform included
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _dontDestroyOnLoad = false;
    std::uint64_t _sequence = 0;
    std::size_t _slot = 0;          ///< index in the application's object list
    std::ptrdiff_t _rootSlot = -1;  ///< index in its root list, or -1
};

template <class T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

} // namespace civic::engine
