#pragma once

#include <memory>
#include <string>

namespace civic::engine {

class Object;

/// Shared between an object and every handle to it; cleared when the object is really destroyed.
struct LifeToken {
    Object* Target = nullptr;
};

/// Base of everything the host owns and can destroy (game objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Unique for the life of the process, increasing in creation order.
    int GetInstanceID() const { return _instanceId; }

    /// "name (Type)", the form log lines show.
    virtual std::string ToString() const;

    /// True once Destroy was asked for; the object stays usable until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    const std::shared_ptr<LifeToken>& Token() const { return _token; }

    /// A game object rather than a component (a cheap test for the host's destruction pass).
    bool IsGameObject() const { return _isGameObject; }

protected:
    std::string _name;

private:
    friend class Application;
    friend class GameObject;
    bool _isGameObject = false;
    std::shared_ptr<LifeToken> _token;
    int _instanceId;
    bool _destroyPending = false;
};

} // namespace civic::engine
