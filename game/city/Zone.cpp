/*
 * Runs a zone's lock state and passes it on to its roads, locations, cloud and station. Initialize
 * rebuilds the state from the save store, the start flag and the station, without raising an
 * event. Later changes come from the event bus: a StationBought for this zone's station leads to
 * Unlock, which raises ZoneUnlocked, and other zones answer that by checking their own
 * prerequisite again. Scene references may be empty, so each is tested before use and its part of
 * the work is skipped.
 */
#include "game/city/Zone.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/world/SkeletonRenderer.hpp"
#include "game/city/City.hpp"
#include "game/city/LocationsManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/traffic/Location.hpp"
#include "game/traffic/RoadManager.hpp"
#include "game/traffic/RoadSegment.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/upgrades/UpgradesItemDataContainer.hpp"
#include "kit/EventManager.hpp"

namespace civic::game {

namespace {
using StationBoughtHandler = kit::EventDelegate<kit::GameEvents::StationBought>;
using ZoneUnlockedHandler = kit::EventDelegate<kit::GameEvents::ZoneUnlocked>;
using AreaUnlockedHandler = kit::EventDelegate<kit::GameEvents::AreaUnlocked>;
} // namespace

std::string Zone::SaveId() const
{
    // With no key, Initialize finds no saved unlock and SaveUnlocked writes nothing, so such a
    // zone can be unlocked for the current run only.
    auto* station = _stationPlace.Get();
    if (!station || !station->StationData())
        return {};
    return station->StationData()->GUID().ID();
}

void Zone::SaveUnlocked()
{
    if (const std::string id = SaveId(); !id.empty())
        SaveManager::SetZoneUnlocked(id);
}

void Zone::Initialize()
{
    // The prerequisite's own flag is read by the check at the end, so a prerequisite zone has to
    // be initialised before this one for its saved state to count.
    const std::string id = SaveId();
    _isUnlocked = !id.empty() && SaveManager::IsZoneUnlocked(id);
    auto* station = _stationPlace.Get();
    if (station) {
        const engine::Delegate<void()> firstBox(this, &Zone::OnFirstBoxOpened);
        // Removing before adding keeps the handler registered once if Initialize runs again.
        station->WhenFirstBoxOpened().Remove(firstBox);
        station->WhenFirstBoxOpened().Add(firstBox);
    }
    // These two cases override a missing save entry, and the result is written back so that the
    // store agrees with the flag.
    if (_isUnlockedByStart || (station && station->IsBought())) {
        _isUnlocked = true;
        SaveUnlocked();
    }

    auto* cloud = _cloudAnimation.Get();
    if (cloud)
        if (auto* renderer = cloud->GetComponent<engine::SkeletonRenderer>())
            renderer->SetEnabled(true);

    // On a restored unlock the cloud is switched off at once. The disappear animation belongs to
    // Unlock, where the player sees the change happen.
    if (_isUnlocked) {
        SetRoadSegmentsState(true);
        if (cloud)
            cloud->GetGameObject().SetActive(false);
        AddRoadSegmentsToManager();
        UnlockLocations();
    } else {
        SetRoadSegmentsState(false);
        if (cloud) {
            cloud->GetGameObject().SetActive(true);
            cloud->AnimationState().SetAnimation(0, CloudIdleAnimation, true);
        }
    }
    CheckPrerequisiteZone();
}

void Zone::CheckPrerequisiteZone()
{
    // The area is looked at only when there is a prerequisite and it is already unlocked. For
    // example, an unlocked prerequisite with an unbought area gives false, and so does a bought
    // area behind a locked prerequisite. A zone with no prerequisite stays accessible.
    auto* station = _stationPlace.Get();
    auto* prerequisite = _prerequisiteZone.Get();
    bool accessible = true;
    if (prerequisite && !prerequisite->IsUnlocked())
        accessible = false;
    else if (prerequisite)
        if (auto* area = _unlockAreaPlacement.Get(); area && !area->IsBought())
            accessible = false;

    if (station)
        station->SetAccessible(accessible);
    // Without a prerequisite the listeners stay: they only repeat this check, which cannot change
    // its answer.
    if (accessible && prerequisite)
        UnsubscribeUnlockChecks();
}

void Zone::UnsubscribeUnlockChecks()
{
    // The delegates are built anew from the same object and method that OnEnable used, which is
    // how the listeners are identified. OnDisable calls this too, possibly after the check has
    // already removed them.
    kit::EventManager::RemoveListenerIfAlive(ZoneUnlockedHandler(this, &Zone::OnZoneUnlocked));
    kit::EventManager::RemoveListenerIfAlive(AreaUnlockedHandler(this, &Zone::OnAreaUnlocked));
}

void Zone::Unlock()
{
    SetRoadSegmentsState(true);
    // The flag must be set before ZoneUnlocked is raised, because the listening zones read it
    // through IsUnlocked while they handle the event. Raised earlier, the event would find this
    // zone still locked and leave their stations inaccessible.
    _isUnlocked = true;
    SaveUnlocked();
    UnlockLocations();
    AddRoadSegmentsToManager();
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::ZoneUnlocked(engine::Ref<Zone>(this)));
    if (auto* cloud = _cloudAnimation.Get())
        cloud->AnimationState().SetAnimation(0, CloudDisappearAnimation, false);
}

void Zone::SetRoadSegmentsState(bool isUnlocked)
{
    // Changes the segments only; _isUnlocked is left to the caller.
    for (const auto& segment : _roadSegments) {
        auto* s = segment.Get();
        if (!s)
            continue;
        if (isUnlocked)
            s->Unlock();
        else
            s->Lock();
    }
}

void Zone::AddRoadSegmentsToManager()
{
    if (auto* roads = RoadManager::Instance())
        roads->AddRoadSegments(_roadSegments);
}

void Zone::UnlockLocations()
{
    for (const auto& location : _locations)
        if (auto* l = location.Get())
            l->Unlock();
}

void Zone::AddSpeedMultiplier(float value)
{
    if (auto* station = _stationPlace.Get())
        station->AddSpeedMultiplier(value);
}

void Zone::AddLoadingTimeReductionFactor(float value)
{
    if (auto* station = _stationPlace.Get())
        station->AddLoadingTimeReductionFactor(value);
}

void Zone::AddDetectReductionFactor(float value)
{
    // Detection is a matter of the locations, so this factor goes to each of them and not to the
    // station as the other two do.
    for (const auto& location : _locations)
        if (auto* l = location.Get())
            l->AddDetectReductionFactor(value);
}

void Zone::ApplyUnlockedUpgrades(IUpgradeTarget& target)
{
    // Items are looked up by _zoneName, while the saved unlock is keyed by the station's GUID, so
    // renaming a zone affects its upgrades but not its saved state.
    if (!_upgradesItemDataContainer)
        return;
    for (const UpgradeItem* item : _upgradesItemDataContainer->GetUnlockedUpgradeItemsData(_zoneName))
        item->Apply(target);
}

std::vector<UpgradeItem*> Zone::GetLockedItems() const
{
    if (!_upgradesItemDataContainer)
        return {};
    return _upgradesItemDataContainer->GetLockedItemsData(_zoneName);
}

void Zone::PlayUnlockVideo()
{
    auto* station = _stationPlace.Get();
    if (!station || !station->StationData() || !City::HasInstance())
        return;
    if (VideoPanel* panel = City::Instance()->VideoPanel())
        panel->PlayUnlockVideo(station->StationData()->FractionConfig().get());
}

void Zone::GetAllChildRoadSegments()
{
    // Clearing first makes a repeated run replace the list instead of doubling it.
    _roadSegments.clear();
    for (auto* segment : GetGameObject().GetComponentsInChildren<RoadSegment>(true))
        _roadSegments.emplace_back(segment);
}

void Zone::OnEnable()
{
    auto* bus = kit::EventManager::Instance();
    bus->AddListener(StationBoughtHandler(this, &Zone::OnStationBought));
    bus->AddListener(ZoneUnlockedHandler(this, &Zone::OnZoneUnlocked));
    bus->AddListener(AreaUnlockedHandler(this, &Zone::OnAreaUnlocked));
}

void Zone::OnDisable()
{
    kit::EventManager::RemoveListenerIfAlive(StationBoughtHandler(this, &Zone::OnStationBought));
    UnsubscribeUnlockChecks();
}

void Zone::OnStationBought(const kit::GameEvents::StationBought& e)
{
    // The event reaches every listening zone, so each picks out its own station. The first test
    // keeps a zone with no station from matching an event whose station is empty as well.
    if (!_stationPlace || e.StationPlace != _stationPlace)
        return;
    if (_isUnlocked)
        kit::EventManager::RemoveListenerIfAlive(StationBoughtHandler(this, &Zone::OnStationBought));
    Unlock();
    if (City::HasInstance())
        City::Instance()->SetAvailableUpgrades();
    PlayUnlockVideo();
}

void Zone::OnFirstBoxOpened()
{
    if (LocationsManager::HasInstance())
        LocationsManager::Instance()->TryShowProblem();
}

void Zone::OnZoneUnlocked(const kit::GameEvents::ZoneUnlocked& /*e*/)
{
    // The event is not compared with the prerequisite: any zone's unlock repeats the check, which
    // reads the current flags and gives the same answer if nothing relevant changed.
    if (_prerequisiteZone)
        CheckPrerequisiteZone();
}

void Zone::OnAreaUnlocked(const kit::GameEvents::AreaUnlocked& /*e*/)
{
    CheckPrerequisiteZone();
}

} // namespace civic::game
