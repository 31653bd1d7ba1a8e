#include "engine/GameObject.hpp"

#include "engine/Application.hpp"

namespace civic::engine {

GameObject::GameObject(Application& app, std::string name, std::unique_ptr<Transform> transform)
    : _app(&app)
    , _transform(transform.get())
{
    _name = std::move(name);
    _isGameObject = true;
    transform->_gameObject = this;
    transform->_clock = &app._transformClock;
    _kinds = transform->_kinds;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject()
{
    // Components go first (newest first), the transform last, so no component outlives its object.
    while (_components.size() > 1)
        _components.pop_back();
}

void GameObject::RefreshActiveInHierarchy()
{
    const Transform* parent = _transform->Parent();
    _activeInHierarchy = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    for (auto* child : _transform->Children())
        child->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active)
{
    if (active == _activeSelf)
        return;
    bool was = _activeInHierarchy;
    _activeSelf = active;
    _transform->MarkLayoutChanged();
    RefreshActiveInHierarchy();
    bool now = _activeInHierarchy;
    if (was != now)
        _app->NotifyActivation(*this, now);
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy)
{
    RefreshActiveInHierarchy();
    bool now = _activeInHierarchy;
    if (now != wasActiveInHierarchy)
        _app->NotifyActivation(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    component->_gameObject = this;
    Component& ref = *component;
    _kinds |= ref._kinds;
    _components.push_back(std::move(component));
    _app->RegisterComponent(ref);
}

void GameObject::RecountKinds()
{
    _kinds = 0;
    for (auto& c : _components)
        if (!c->_destroyed)
            _kinds |= c->_kinds;
}

std::string GameObject::ToString() const { return _name + " (GameObject)"; }

} // namespace civic::engine
