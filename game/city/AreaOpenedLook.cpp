/*
 * Keeps one object's visibility in step with the purchase of one area: Start takes the saved state
 * from the placement, and the AreaUnlocked event covers a purchase made later.
 */
#include "game/city/AreaOpenedLook.hpp"

#include "engine/GameObject.hpp"
#include "game/city/UnlockAreaPlacement.hpp"
#include "kit/EventManager.hpp"

namespace civic::game {

using kit::GameEvents::AreaUnlocked;

void AreaOpenedLook::Start()
{
    const UnlockAreaPlacement* placement = _placement.Get();
    Show(placement && placement->IsBought());
    if (kit::EventManager::HasInstance()) {
        kit::EventManager::Instance()->AddListener<AreaUnlocked>({this, &AreaOpenedLook::OnAreaUnlocked});
        // Remembers that a listener was really added, so OnDestroy removes only what Start
        // registered.
        _listening = true;
    }
}

void AreaOpenedLook::OnDestroy()
{
    if (_listening)
        kit::EventManager::RemoveListenerIfAlive<AreaUnlocked>({this, &AreaOpenedLook::OnAreaUnlocked});
    _listening = false;
}

void AreaOpenedLook::OnAreaUnlocked(const AreaUnlocked& e)
{
    const UnlockAreaPlacement* placement = _placement.Get();
    // The event is raised for any area, so the asset's address picks out this one.
    if (placement && placement->AreaPlacementUnlockData().get() == e.AreaPlacementUnlockData)
        Show(true);
}

void AreaOpenedLook::Show(bool shown)
{
    if (engine::GameObject* look = _look.Get())
        look->SetActive(shown);
}

} // namespace civic::game
