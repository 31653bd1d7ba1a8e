#pragma once

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Ref.hpp"
#include "engine/TypeName.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace civic::kit {

enum class SingletonOptions : std::uint32_t {
    None = 0,
    DontDestroyOnLoad = 1,
    SelfInstantiate = 2,
};

constexpr SingletonOptions operator|(SingletonOptions a, SingletonOptions b)
{
    return static_cast<SingletonOptions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

/// Declared on a singleton type as `static constexpr SingletonOptionsAttribute SingletonAttribute{...};`.
class SingletonOptionsAttribute {
public:
    constexpr explicit SingletonOptionsAttribute(SingletonOptions options) : _options(options) {}
    constexpr SingletonOptions Options() const { return _options; }

private:
    SingletonOptions _options;
};

enum class SingletonDeletionOption : std::int32_t {
    Self = 0,        ///< only the duplicate component is destroyed
    SceneObject = 1, ///< the duplicate's whole game object is destroyed
};

/// Base of every manager of which one copy may exist. The first copy whose Awake runs registers;
/// later copies warn and remove themselves. `Instance()` finds (or, with SelfInstantiate, makes)
/// the copy; after quit, or once the registered copy is destroyed, it yields null without looking
/// until a new copy registers.
///
/// Subclasses that override Awake, OnDestroy or OnApplicationQuit must call the base versions.
template <class T>
class Singleton : public engine::Component {
public:
    static constexpr int DefaultExecutionOrder = -10000;

    Singleton()
    {
        static const bool registered = [] {
            engine::Application::RegisterStaticReset(&Singleton::ResetStaticFieldsToDefault);
            return true;
        }();
        (void)registered;
    }

    int ExecutionOrder() const override { return DefaultExecutionOrder; }

    static T* Instance()
    {
        if (_shuttingDown)
            return nullptr;
        std::lock_guard lock(_lock);
        auto* app = engine::Application::Current();
        if (!_instance && app)
            _instance = engine::Ref<T>(app->FindObjectOfType<T>());
        if (!_instance && app && HasFlag(SingletonOptions::SelfInstantiate)) {
            auto& object = app->CreateGameObject("");
            T& created = object.AddComponent<T>();
            app->WakeNow(created);
            _instance = engine::Ref<T>(&created);
            object.SetName(engine::TypeNameOf<T>() + "[SelfInstantiate]");
        }
        if (!_instance) {
            engine::Log::Warning("[Singleton]" + engine::TypeNameOf<T>() + " has no instance!");
            return nullptr;
        }
        T* instance = _instance.Get();
        if (instance->IsThisInstanceDestroyed())
            engine::Log::Error("[Singleton]A destroyed instance '" + instance->ToString()
                                   + "' is accessed, something went wrong!",
                               instance);
        return instance;
    }

    static bool HasInstance() { return !_shuttingDown && static_cast<bool>(_instance); }

    bool IsThisInstanceDestroyed() const { return _isThisInstanceDestroyed; }
    void SetIsThisInstanceDestroyed(bool destroyed) { _isThisInstanceDestroyed = destroyed; }

    SingletonDeletionOption DeletionMethod() const { return _deletionMethod; }
    void SetDeletionMethod(SingletonDeletionOption method) { _deletionMethod = method; }

    static void ResetStaticFieldsToDefault()
    {
        _instance.Reset();
        _shuttingDown = false;
    }

protected:
    /// The creation step: registers this copy or removes it as a duplicate.
    void Awake() override
    {
        if (_instance && _instance.Get() != static_cast<T*>(this)) {
            T* existing = _instance.Get();
            engine::Log::Warning("Singleton " + existing->ToString() + " already exists, removing current singleton "
                                     + ToString() + "!",
                                 existing);
            DestroyInternal();
            return;
        }
        _shuttingDown = false;
        _instance = engine::Ref<T>(static_cast<T*>(this));
        if (HasFlag(SingletonOptions::DontDestroyOnLoad)) {
            GetGameObject().SetName(engine::TypeNameOf<T>() + " (Singleton) [DontDestroyOnLoad]");
            App().DontDestroyOnLoad(GetGameObject());
        }
    }

    void OnApplicationQuit() override { _shuttingDown = true; }

    void OnDestroy() override
    {
        _isThisInstanceDestroyed = true;
        if (_instance.Get() == static_cast<T*>(this)) {
            _instance.Reset();
            _shuttingDown = true;
        }
    }

    void DestroyInternal()
    {
        if (_deletionMethod == SingletonDeletionOption::SceneObject)
            App().Destroy(&GetGameObject());
        else
            App().Destroy(this);
        _isThisInstanceDestroyed = true;
    }

private:
    static std::optional<SingletonOptionsAttribute> GetSingletonOptionsAttribute()
    {
        if constexpr (requires { T::SingletonAttribute; })
            return T::SingletonAttribute;
        else
            return std::nullopt;
    }

    static bool HasFlag(SingletonOptions flag)
    {
        auto attribute = GetSingletonOptionsAttribute();
        return attribute
            && (static_cast<std::uint32_t>(attribute->Options()) & static_cast<std::uint32_t>(flag)) != 0;
    }

    // Per-type state, as the single-instance pattern requires.
    static inline engine::Ref<T> _instance;
    static inline bool _shuttingDown = false;
    static inline std::recursive_mutex _lock; // recursive: a self-made instance's Awake may read Instance

    bool _isThisInstanceDestroyed = false;
    SingletonDeletionOption _deletionMethod = SingletonDeletionOption::Self;
};

} // namespace civic::kit
