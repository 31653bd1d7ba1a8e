#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/city/IUnlockAreaPlacement.hpp"
#include "kit/GameEvents.hpp"

#include <memory>
#include <string>
#include <vector>

namespace civic::engine {
class SkeletonAnimation;
class Transform;
} // namespace civic::engine

namespace civic::game {

class Location;
class RoadSegment;
class StationPlace;
class IUpgradeTarget;
class UpgradeItem;
class UpgradesItemDataContainer;

/// One part of the city: a station place, its locations, the road segments of its streets, its
/// upgrade items and the cloud that covers it while locked. Buying the zone's station unlocks the
/// zone for good (stored under the GUID text of the station's data); the station itself may be
/// bought only once the prerequisite zone is unlocked and, where an area placement gates the zone,
/// that area has been bought.
///
/// While enabled the zone listens to StationBought, ZoneUnlocked and AreaUnlocked; it stops
/// listening to the last two once its station is accessible.
class Zone : public engine::Component {
public:
    static constexpr std::string_view CloudIdleAnimation = "IDLE";
    /// Spelt as the cloud art names it.
    static constexpr std::string_view CloudDisappearAnimation = "disapear";

    // Scene data.
    const std::string& ZoneName() const { return _zoneName; }
    void SetZoneName(std::string zoneName) { _zoneName = std::move(zoneName); }
    bool IsUnlocked() const { return _isUnlocked; }
    /// The scene's initial state (overwritten by Initialize).
    void SetIsUnlocked(bool isUnlocked) { _isUnlocked = isUnlocked; }
    Zone* PrerequisiteZone() const { return _prerequisiteZone.Get(); }
    void SetPrerequisiteZone(engine::Ref<Zone> zone) { _prerequisiteZone = std::move(zone); }
    IUnlockAreaPlacement* UnlockAreaPlacement() const { return _unlockAreaPlacement.Get(); }
    void SetUnlockAreaPlacement(engine::Ref<IUnlockAreaPlacement> placement)
    {
        _unlockAreaPlacement = std::move(placement);
    }
    /// Where the hidden-objects event may hide objects.
    const std::vector<engine::Ref<engine::Transform>>& HiddenObjectLocation() const { return _hiddenObjectLocation; }
    void SetHiddenObjectLocation(std::vector<engine::Ref<engine::Transform>> places)
    {
        _hiddenObjectLocation = std::move(places);
    }
    const std::vector<engine::Ref<RoadSegment>>& RoadSegments() const { return _roadSegments; }
    void SetRoadSegments(std::vector<engine::Ref<RoadSegment>> segments) { _roadSegments = std::move(segments); }
    game::StationPlace* StationPlace() const { return _stationPlace.Get(); }
    void SetStationPlace(engine::Ref<game::StationPlace> stationPlace) { _stationPlace = std::move(stationPlace); }
    /// The upgrade catalogue, or none.
    const std::shared_ptr<game::UpgradesItemDataContainer>& UpgradesItemDataContainer() const
    {
        return _upgradesItemDataContainer;
    }
    void SetUpgradesItemDataContainer(std::shared_ptr<game::UpgradesItemDataContainer> container)
    {
        _upgradesItemDataContainer = std::move(container);
    }
    engine::SkeletonAnimation* CloudAnimation() const { return _cloudAnimation.Get(); }
    void SetCloudAnimation(engine::Ref<engine::SkeletonAnimation> cloud) { _cloudAnimation = std::move(cloud); }
    const std::vector<engine::Ref<Location>>& Locations() const { return _locations; }
    void SetLocations(std::vector<engine::Ref<Location>> locations) { _locations = std::move(locations); }
    bool IsUnlockedByStart() const { return _isUnlockedByStart; }
    void SetIsUnlockedByStart(bool unlockedByStart) { _isUnlockedByStart = unlockedByStart; }

    /// Start-up, called for every zone in list order just before its station place is initialised:
    /// restores the unlocked state from the save store (or from the unlocked-by-start flag), locks or
    /// unlocks roads, locations and cloud to match, and decides whether the station is accessible.
    void Initialize();
    /// Makes the station accessible when the prerequisite zone is unlocked and the gating area (if
    /// any) is bought; then stops listening for zone and area unlocks.
    void CheckPrerequisiteZone();
    /// Unlocks roads and locations, stores the state, hands the roads to the road manager, raises
    /// ZoneUnlocked and plays the cloud away. Running it again repeats all of it.
    void Unlock();
    void SetRoadSegmentsState(bool isUnlocked);

    // Upgrade hooks, called by the city for every zone.
    void AddSpeedMultiplier(float value);
    void AddLoadingTimeReductionFactor(float value);
    void AddDetectReductionFactor(float value);
    /// Applies the purchased upgrades of this zone from its catalogue, in catalogue order; nothing
    /// without a catalogue.
    void ApplyUnlockedUpgrades(IUpgradeTarget& target);
    /// The catalogue's offers of this zone not bought yet; none without a catalogue.
    std::vector<UpgradeItem*> GetLockedItems() const;

    /// Authoring tool: every road segment under the zone's object.
    void GetAllChildRoadSegments();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStationBought(const kit::GameEvents::StationBought& e);
    void OnZoneUnlocked(const kit::GameEvents::ZoneUnlocked& e);
    void OnFirstBoxOpened();
    void OnAreaUnlocked(const kit::GameEvents::AreaUnlocked& e);
    void UnsubscribeUnlockChecks();
    /// The GUID text of the station's data, which keys the saved unlock flag; empty without one.
    std::string SaveId() const;
    void SaveUnlocked();
    void AddRoadSegmentsToManager();
    void UnlockLocations();
    /// Hands the fraction's unlock video to the city's video panel.
    void PlayUnlockVideo();

    std::string _zoneName;
    bool _isUnlocked = false;
    engine::Ref<Zone> _prerequisiteZone;
    engine::Ref<IUnlockAreaPlacement> _unlockAreaPlacement;
    std::vector<engine::Ref<engine::Transform>> _hiddenObjectLocation;
    std::vector<engine::Ref<RoadSegment>> _roadSegments;
    engine::Ref<game::StationPlace> _stationPlace;
    std::shared_ptr<game::UpgradesItemDataContainer> _upgradesItemDataContainer;
    engine::Ref<engine::SkeletonAnimation> _cloudAnimation;
    std::vector<engine::Ref<Location>> _locations;
    bool _isUnlockedByStart = false;
};

} // namespace civic::game
