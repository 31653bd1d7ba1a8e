/*
 * Answers questions about stations and fractions by walking the zone list afresh on each call, so
 * the answers follow the zones' present state. Only the shop offers are cached:
 * SetAvailableUpgrades rebuilds them from the zones, BuyUpgrade accepts nothing outside them, and
 * TryRemoveUpgrade shortens them after a purchase. Upgrade effects travel the other way, with the
 * city passing itself to the zones or the bought item as the target and spreading the effect over
 * the zones or the wallets. The zone list must be filled before any of this gives a useful result.
 */
#include "game/city/City.hpp"

#include "engine/Application.hpp"
#include "engine/Transform.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/city/Zone.hpp"
#include "game/economy/Wallets.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/upgrades/UpgradeItemData.hpp"

#include <algorithm>

namespace civic::game {
namespace {

// A null on either side matches nothing, so a station without a config is not found by a null
// query.
bool SameFraction(const FractionConfig* a, const FractionConfig* b)
{
    return a && b && kit::UniqueDataAsset::AreEqual(a, b);
}

} // namespace

void City::FindAllZones()
{
    // Cleared first, so calling this again replaces the list and leaves no zone in it twice.
    _zones.clear();
    for (Zone* zone : App().FindObjectsOfType<Zone>(true))
        _zones.emplace_back(zone);
}

// --- queries ------------------------------------------------------------------------------------

std::vector<StationPlace*> City::StationPlaces() const
{
    std::vector<StationPlace*> stations;
    for (const auto& zone : _zones)
        if (zone && zone->StationPlace())
            stations.push_back(zone->StationPlace());
    return stations;
}

StationPlace* City::FirstStationOf(const FractionConfig* fractionConfig) const
{
    for (StationPlace* station : StationPlaces())
        if (SameFraction(station->Config(), fractionConfig))
            return station;
    return nullptr;
}

// Several stations may share a fraction; the station index tells them apart, which is why a
// station without data is passed over here but not in FirstStationOf.
StationPlace* City::FindStationPlace(const FractionConfig* fractionConfig, int stationIndex) const
{
    for (StationPlace* station : StationPlaces())
        if (station->StationData() && SameFraction(station->Config(), fractionConfig)
            && station->StationData()->StationIndex() == stationIndex)
            return station;
    return nullptr;
}

std::vector<Zone*> City::GetUnlockedZones() const
{
    std::vector<Zone*> zones;
    for (const auto& zone : _zones)
        if (zone && zone->IsUnlocked())
            zones.push_back(zone.Get());
    return zones;
}

std::vector<const FractionConfig*> City::GetAvailableFractions() const
{
    std::vector<const FractionConfig*> fractions;
    for (StationPlace* station : StationPlaces())
        if (station->IsBought())
            fractions.push_back(station->Config());
    return fractions;
}

std::vector<engine::Vec3> City::GetAllAvailableHiddenObjectPlaces() const
{
    // The positions are copied, so the result is a snapshot that does not follow places that move
    // later.
    std::vector<engine::Vec3> places;
    for (const auto& zone : _zones) {
        if (!zone)
            continue;
        for (const auto& place : zone->HiddenObjectLocation())
            if (place)
                places.push_back(place->Position());
    }
    return places;
}

int City::GetCurrentUpgradesCount() const
{
    int count = 0;
    for (StationPlace* station : StationPlaces())
        if (station->IsBought())
            count += station->CurrentLevel();
    return count;
}

// Unbought stations count too: two stations with a maximum level of 10 give 20 even when only one
// is bought.
int City::GetTotalUpgradesCount() const
{
    int count = 0;
    for (StationPlace* station : StationPlaces())
        if (station->StationData())
            count += station->StationData()->MaxLevel();
    return count;
}

bool City::IsStationPlaceBought(const FractionConfig* fractionConfig) const
{
    const StationPlace* station = FirstStationOf(fractionConfig);
    return station && station->IsBought();
}

bool City::IsStationPlaceUpgraded(const FractionConfig* fractionConfig, int checkLevel) const
{
    // A missing or unbought station has level 0, so a `checkLevel` of 0 or less is met even then.
    return GetStationPlaceCurrentUpgradeLevel(fractionConfig) >= checkLevel;
}

int City::GetStationPlaceCurrentUpgradeLevel(const FractionConfig* fractionConfig) const
{
    // A station not yet bought already stands at level 1, but the player has reached no level of it.
    const StationPlace* station = FirstStationOf(fractionConfig);
    return station && station->IsBought() ? station->CurrentLevel() : 0;
}

// --- upgrades -----------------------------------------------------------------------------------

void City::AddUpgradeSpeedMultiplier(const FractionConfig* fractionConfig, float speedMultiplier, int stationIndex)
{
    // The loop goes on after a match, so every zone whose station fits both keys gets the
    // multiplier.
    for (const auto& zone : _zones) {
        if (!zone)
            continue;
        const StationPlace* station = zone->StationPlace();
        if (station && station->StationData() && SameFraction(station->Config(), fractionConfig)
            && station->StationData()->StationIndex() == stationIndex)
            zone->AddSpeedMultiplier(speedMultiplier);
    }
}

void City::AddUpgradeLoadingTimeReductionFactor(float loadingEfficiencyFactor)
{
    for (const auto& zone : _zones)
        if (zone)
            zone->AddLoadingTimeReductionFactor(loadingEfficiencyFactor);
}

void City::AddUpgradeDetectReductionFactor(float detectEfficiencyFactor)
{
    for (const auto& zone : _zones)
        if (zone)
            zone->AddDetectReductionFactor(detectEfficiencyFactor);
}

void City::AddRevenueMultiplier(float value)
{
    if (Wallets::HasInstance())
        Wallets::Instance()->AddRevenueMultiplier(value);
}

void City::ApplyAllUnlockedUpgrades()
{
    for (const auto& zone : _zones)
        if (zone)
            zone->ApplyUnlockedUpgrades(*this);
}

void City::SetAvailableUpgrades()
{
    _currentAvailableUpgrades.clear();
    for (const auto& zone : _zones) {
        if (!zone)
            continue;
        // Offers behind a locked zone stay hidden even when a later zone is unlocked.
        if (!zone->IsUnlocked())
            break;
        for (UpgradeItem* item : zone->GetLockedItems())
            _currentAvailableUpgrades.push_back(item);
    }
    // Raised once the list is complete, and also when the rebuild gave the same offers or none.
    _whenAvailableUpgradesChanged.Invoke();
}

// An item that is not on offer changes nothing and raises no event. Erasing keeps the order of the
// rest, so the front stays the first offer, which AdjustUpgradePrice relies on.
void City::TryRemoveUpgrade(UpgradeItem* item)
{
    auto found = std::find(_currentAvailableUpgrades.begin(), _currentAvailableUpgrades.end(), item);
    if (found == _currentAvailableUpgrades.end())
        return;
    _currentAvailableUpgrades.erase(found);
    _whenAvailableUpgradesChanged.Invoke();
}

ActionResult City::BuyUpgrade(UpgradeItem& item)
{
    if (!item.UpgradeItemData() || !Wallets::HasInstance())
        return ActionResult::Refused(ActionRefusal::Unavailable);
    if (std::ranges::find(_currentAvailableUpgrades, &item) == _currentAvailableUpgrades.end())
        return ActionResult::Refused(ActionRefusal::NotOffered);
    if (item.UpgradeItemData()->IsPurchased())
        return ActionResult::Refused(ActionRefusal::AlreadyBought);
    // Cash equal to the price is enough: 100 buys an item that costs 100. All refusals come before
    // the first change, so a refused purchase leaves wallet and offers as they were.
    if (Wallets::Instance()->CashAmount() < item.Price())
        return ActionResult::Refused(ActionRefusal::NotEnoughCash);
    item.PurchaseAndApply(*this);
    // Comes after the purchase, so listeners of the offers event already find the item bought and
    // its effect applied.
    TryRemoveUpgrade(&item);
    return ActionResult::Succeeded(item.Price());
}

// --- actions ------------------------------------------------------------------------------------

void City::GoToStationPlace(const FractionConfig* fractionConfig, int stationIndex)
{
    // Raised before the lookup, so listeners react even when no station matches and the camera
    // stays put.
    _whenGoingToStationPlace.Invoke();
    if (StationPlace* station = FindStationPlace(fractionConfig, stationIndex))
        station->GoToStationPlace();
}

namespace {

/// Pays the shortfall to `price` through AddMoney, when cash is below it.
void TopUpTo(double price)
{
    if (!Wallets::HasInstance())
        return;
    Wallets& wallets = *Wallets::Instance();
    const double cash = wallets.CashAmount();
    // Only the difference is paid: a price of 500 with 350 in cash passes 150 to AddMoney. Cash at
    // or above the price is left alone.
    if (price > cash)
        wallets.AddMoney(price - cash);
}

} // namespace

void City::AdjustUpgradePrice()
{
    if (_currentAvailableUpgrades.empty() || !_currentAvailableUpgrades.front())
        return;
    TopUpTo(_currentAvailableUpgrades.front()->Price());
}

void City::AdjustPoliceStationPrice()
{
    // The size is tested first because index 1 does not exist in a shorter list.
    if (_zones.size() < 2 || !_zones[1] || !_zones[1]->StationPlace())
        return;
    TopUpTo(_zones[1]->StationPlace()->Price());
}

} // namespace civic::game
