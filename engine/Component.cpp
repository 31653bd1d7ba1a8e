#include "engine/Component.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/TypeName.hpp"

namespace civic::engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Application& Component::App() const { return _gameObject->App(); }

void Component::SetEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!_awoken || _destroyed || !_gameObject->ActiveInHierarchy())
        return;
    if (enabled)
        App().DeliverEnable(*this);
    else
        App().DeliverDisable(*this);
}

void Component::Update() { App().LeaveEmptyPhase(*this, UpdatePhase); }
void Component::LateUpdate() { App().LeaveEmptyPhase(*this, LateUpdatePhase); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy(); }

Coroutine Component::StartCoroutine(Task<> task) { return App().StartCoroutine(std::move(task), this); }
void Component::StopCoroutine(Coroutine routine) { App().StopCoroutine(routine); }
void Component::StopAllCoroutines() { App().StopCoroutines(this); }

std::string Component::ToString() const
{
    return (_gameObject ? _gameObject->Name() : std::string()) + " (" + TypeNameOf(typeid(*this)) + ")";
}

} // namespace civic::engine
