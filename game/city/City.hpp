#pragma once

#include "engine/Delegate.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/economy/ActionResult.hpp"
#include "game/upgrades/IUpgradeTarget.hpp"
#include "kit/Singleton.hpp"

#include <memory>
#include <vector>

namespace civic::game {

class FractionConfig;
class StationPlace;
class UpgradeItem;
class VideoPanel;
class Zone;
struct WorldData;

/// The city's zones in designer order and what follows from them: the queries by fraction and
/// station, the upgrade effects applied to the zones, the list of shop offers, and the player actions
/// on stations and upgrades. Queries by fraction that find no station answer false or 0; only the
/// first station of a fraction is asked.
///
/// It lives on the gameplay manager's object (the manager adds it and hands it the scene data), so
/// domain code reaches the city without the start sequence above it.
class City : public kit::Singleton<City>, public IUpgradeTarget {
public:
    const std::vector<engine::Ref<Zone>>& Zones() const { return _zones; }
    /// Every zone in designer order; the second is the police station's zone.
    void SetZones(std::vector<engine::Ref<Zone>> zones) { _zones = std::move(zones); }
    /// Fills the zone list with every zone of the scene.
    void FindAllZones();
    /// Plays the unlock films; may be absent.
    game::VideoPanel* VideoPanel() const { return _videoPanel.Get(); }
    void SetVideoPanel(engine::Ref<game::VideoPanel> panel) { _videoPanel = std::move(panel); }
    /// The city's camera record (zoom range, limits, wanted position), shared with whoever moves the
    /// camera.
    const std::shared_ptr<WorldData>& MainWorldData() const { return _mainWorldData; }
    void SetMainWorldData(std::shared_ptr<WorldData> worldData) { _mainWorldData = std::move(worldData); }

    // Queries.
    std::vector<Zone*> GetUnlockedZones() const;
    /// The fraction of every zone whose station is bought, in zone order, repeats kept.
    std::vector<const FractionConfig*> GetAvailableFractions() const;
    /// Every zone's hiding places in zone order, locked zones included.
    std::vector<engine::Vec3> GetAllAvailableHiddenObjectPlaces() const;
    /// Sum of the current levels of the bought stations.
    int GetCurrentUpgradesCount() const;
    /// Sum of the maximum levels of all stations.
    int GetTotalUpgradesCount() const;
    bool IsStationPlaceBought(const FractionConfig* fractionConfig) const;
    /// The level of the first station of the fraction, counted from its purchase: 0 while it is not
    /// bought (or there is none).
    int GetStationPlaceCurrentUpgradeLevel(const FractionConfig* fractionConfig) const;
    /// GetStationPlaceCurrentUpgradeLevel ≥ `checkLevel`.
    bool IsStationPlaceUpgraded(const FractionConfig* fractionConfig, int checkLevel) const;
    /// The stations of the zones in list order, skipping zones without one.
    std::vector<StationPlace*> StationPlaces() const;
    /// The station with `fractionConfig` and `stationIndex`, or null.
    StationPlace* FindStationPlace(const FractionConfig* fractionConfig, int stationIndex) const;

    // Upgrades.
    void AddUpgradeSpeedMultiplier(const FractionConfig* fractionConfig, float speedMultiplier,
                                   int stationIndex) override;
    void AddUpgradeLoadingTimeReductionFactor(float loadingEfficiencyFactor) override;
    void AddUpgradeDetectReductionFactor(float detectEfficiencyFactor) override;
    /// Passed on to the wallets.
    void AddRevenueMultiplier(float value) override;
    void ApplyAllUnlockedUpgrades();
    /// The offers not bought yet of the unlocked zones in zone order, stopping at the first locked
    /// zone. The offers belong to the zones' catalogues, which outlive the scene.
    void SetAvailableUpgrades();
    void TryRemoveUpgrade(UpgradeItem* item);
    /// Raised after SetAvailableUpgrades and after TryRemoveUpgrade took an offer off: the shop's
    /// badge follows the offers as well as the cash.
    engine::Action<>& WhenAvailableUpgradesChanged() { return _whenAvailableUpgradesChanged; }
    const std::vector<UpgradeItem*>& CurrentAvailableUpgrades() const { return _currentAvailableUpgrades; }

    // Player action: checks, then changes, and says what happened.
    /// Buys an offer of the shop that cash covers: stores it, takes its price, applies its effect
    /// and takes it off the offers.
    ActionResult BuyUpgrade(UpgradeItem& item);

    /// Raises WhenGoingToStationPlace (the task panel closes), then moves the camera to the station
    /// with `fractionConfig` and `stationIndex` and opens its panel.
    void GoToStationPlace(const FractionConfig* fractionConfig, int stationIndex);
    engine::Action<>& WhenGoingToStationPlace() { return _whenGoingToStationPlace; }

    // The tutorial's top-ups, so that the step it shows can be done at once. Each pays the
    // shortfall through the wallets' AddMoney, which applies the revenue multiplier on top.
    /// Up to the price of the first offer of the shop; nothing without an offer.
    void AdjustUpgradePrice();
    /// Up to the buy price of the second zone's station (the police station's zone).
    void AdjustPoliceStationPrice();
    /// Raised as the last step of the start sequence, once the zones, wallets and offers are restored.
    engine::Action<>& WhenStart() { return _whenStart; }

private:
    StationPlace* FirstStationOf(const FractionConfig* fractionConfig) const;

    std::vector<engine::Ref<Zone>> _zones;
    engine::Ref<game::VideoPanel> _videoPanel;
    std::shared_ptr<WorldData> _mainWorldData;
    std::vector<UpgradeItem*> _currentAvailableUpgrades;
    engine::Action<> _whenGoingToStationPlace;
    engine::Action<> _whenStart;
    engine::Action<> _whenAvailableUpgradesChanged;
};

} // namespace civic::game
