#include "kit/EventManager.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/TypeName.hpp"

#include <algorithm>

namespace civic::kit {

EventManager::~EventManager() = default;

void EventManager::RemoveAll()
{
    _delegates.clear();
    _delegateLookup.clear();
    _onceLookups.clear();
}

void EventManager::AppendToCombination(std::type_index type, WrapperPtr wrapper)
{
    auto& combination = _delegates[type];
    auto list = combination ? std::make_shared<std::vector<WrapperPtr>>(*combination)
                            : std::make_shared<std::vector<WrapperPtr>>();
    list->push_back(std::move(wrapper));
    combination = std::move(list);
}

void EventManager::RemoveFromCombination(std::type_index type, const Wrapper* wrapper)
{
    auto found = _delegates.find(type);
    if (found == _delegates.end())
        return;
    const auto& current = *found->second;
    auto at = std::find_if(current.begin(), current.end(), [&](const WrapperPtr& w) { return w.get() == wrapper; });
    if (at == current.end())
        return;
    if (current.size() == 1) {
        _delegates.erase(found);
        return;
    }
    auto list = std::make_shared<std::vector<WrapperPtr>>(current);
    list->erase(list->begin() + (at - current.begin()));
    found->second = std::move(list);
}

void EventManager::TriggerEvent(const Event& e)
{
    const std::type_index type(typeid(e));
    auto found = _delegates.find(type);
    if (found == _delegates.end()) {
        engine::Log::Info("[EventManager] Event " + engine::TypeNameOf(typeid(e)) + " has no listeners");
        return;
    }
    const Combination snapshot = found->second;
    for (const auto& wrapper : *snapshot)
        wrapper->Invoke(e);

    std::vector<const Wrapper*> finished;
    for (const auto& wrapper : *snapshot)
        if (wrapper->Once && _onceLookups.count(wrapper.get()) > 0)
            finished.push_back(wrapper.get());
    for (const Wrapper* wrapper : finished) {
        auto once = _onceLookups.find(wrapper);
        if (once == _onceLookups.end())
            continue; // a nested dispatch of the same event already dropped it
        RemoveFromCombination(type, wrapper);
        if (auto lookup = _delegateLookup.find(once->second.Type); lookup != _delegateLookup.end())
            once->second.Unregister(*lookup->second);
        _onceLookups.erase(once);
    }
}

bool EventManager::QueueEvent(std::unique_ptr<Event> e)
{
    if (!e)
        return false;
    const Event& event = *e;
    if (_delegates.count(std::type_index(typeid(event))) == 0) {
        engine::Log::Warning("[EventManager] QueueEvent failed due to no listeners for event: "
                             + engine::TypeNameOf(typeid(event)));
        return false;
    }
    _eventQueue.push_back(std::move(e));
    return true;
}

void EventManager::Update()
{
    float elapsed = 0;
    while (!_eventQueue.empty()) {
        if (_limitQueueProcesing && elapsed > _queueProcessTime)
            return;
        std::unique_ptr<Event> e = std::move(_eventQueue.front());
        _eventQueue.pop_front();
        TriggerEvent(*e);
        if (_limitQueueProcesing)
            elapsed += App().FrameTime().DeltaTime();
    }
}

void EventManager::OnDestroy()
{
    RemoveAll();
    _eventQueue.clear();
    Singleton::OnDestroy();
}

} // namespace civic::kit
