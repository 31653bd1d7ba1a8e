#include "game/flow/GameplayManager.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/flow/OfflineEarningsTool.hpp"
#include "game/flow/SaveManager.hpp"
#include "game/flow/WelcomeBackMenu.hpp"
#include "game/flow/VideoPanel.hpp"
#include "game/hud/LevelProgressBarUI.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/traffic/LocationsManager.hpp"
#include "game/traffic/UnlockAreas.hpp"
#include "game/traffic/Zone.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/upgrades/UpgradesItemMenuUI.hpp"

#include <algorithm>

namespace civic::game {
namespace {

bool SameFraction(const FractionConfig* a, const FractionConfig* b)
{
    return a && b && kit::UniqueDataAsset::AreEqual(a, b);
}

} // namespace

// --- money --------------------------------------------------------------------------------------

void GameplayManager::SaveCurrency() const { SaveManager::UpdateCurrency(_currency.Amount()); }

void GameplayManager::SaveGems() const { SaveManager::UpdateGems(_gems.GetIntAmount()); }

void GameplayManager::SaveStars() const { SaveManager::UpdateStars(_stars.Amount()); }

double GameplayManager::AddMoney(double price)
{
    const double amount = static_cast<double>(_revenueMultiplier) * price;
    _currency.Add(amount);
    SaveCurrency();
    return amount;
}

void GameplayManager::AddRawMoney(double price)
{
    _currency.Add(price);
    SaveCurrency();
}

void GameplayManager::SubtractMoney(double price)
{
    _currency.Subtract(price);
    SaveCurrency();
}

void GameplayManager::AddStars(double amount)
{
    _stars.Add(amount);
    SaveStars();
}

void GameplayManager::SubstractStars(double amount)
{
    _stars.Subtract(amount);
    SaveStars();
}

void GameplayManager::AddGems(int amount)
{
    _gems.Add(amount);
    SaveGems();
}

void GameplayManager::SubtractGems(double amount)
{
    _gems.Subtract(amount);
    SaveGems();
}

void GameplayManager::AddRevenueMultiplier(float value) { _revenueMultiplier += value; }

void GameplayManager::RemoveRevenueMultiplier(float value)
{
    _revenueMultiplier = std::max(1.0f, _revenueMultiplier - value);
}

// --- upgrades -----------------------------------------------------------------------------------

void GameplayManager::AddUpgradeSpeedMultiplier(const FractionConfig* fractionConfig, float speedMultiplier,
                                                int stationIndex)
{
    for (const auto& zone : _zones) {
        if (!zone)
            continue;
        const StationPlace* station = zone->StationPlace();
        if (station && station->StationData() && SameFraction(station->Config(), fractionConfig)
            && station->StationData()->StationIndex() == stationIndex)
            zone->AddSpeedMultiplier(speedMultiplier);
    }
}

void GameplayManager::AddUpgradeLoadingTimeReductionFactor(float loadingEfficiencyFactor)
{
    for (const auto& zone : _zones)
        if (zone)
            zone->AddLoadingTimeReductionFactor(loadingEfficiencyFactor);
}

void GameplayManager::AddUpgradeDetectReductionFactor(float detectEfficiencyFactor)
{
    for (const auto& zone : _zones)
        if (zone)
            zone->AddDetectReductionFactor(detectEfficiencyFactor);
}

void GameplayManager::ApplyAllUnlockedUpgrades()
{
    for (const auto& zone : _zones)
        if (zone)
            zone->ApplyUnlockedUpgrades();
}

void GameplayManager::SetAvailableUpgrades()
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
}

void GameplayManager::TryRemoveUpgrade(UpgradeItem* item)
{
    auto found = std::find(_currentAvailableUpgrades.begin(), _currentAvailableUpgrades.end(), item);
    if (found != _currentAvailableUpgrades.end())
        _currentAvailableUpgrades.erase(found);
}

// --- queries ------------------------------------------------------------------------------------

std::vector<StationPlace*> GameplayManager::StationPlaces() const
{
    std::vector<StationPlace*> stations;
    for (const auto& zone : _zones)
        if (zone && zone->StationPlace())
            stations.push_back(zone->StationPlace());
    return stations;
}

StationPlace* GameplayManager::FirstStationOf(const FractionConfig* fractionConfig) const
{
    for (StationPlace* station : StationPlaces())
        if (SameFraction(station->Config(), fractionConfig))
            return station;
    return nullptr;
}

std::vector<Zone*> GameplayManager::GetUnlockedZones() const
{
    std::vector<Zone*> zones;
    for (const auto& zone : _zones)
        if (zone && zone->IsUnlocked())
            zones.push_back(zone.Get());
    return zones;
}

std::vector<const FractionConfig*> GameplayManager::GetAvailableFractions() const
{
    std::vector<const FractionConfig*> fractions;
    for (StationPlace* station : StationPlaces())
        if (station->IsBought())
            fractions.push_back(station->Config());
    return fractions;
}

std::vector<engine::Vec3> GameplayManager::GetAllAvailableHiddenObjectPlaces() const
{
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

int GameplayManager::GetCurrentUpgradesCount() const
{
    int count = 0;
    for (StationPlace* station : StationPlaces())
        if (station->IsBought())
            count += station->CurrentLevel();
    return count;
}

int GameplayManager::GetTotalUpgradesCount() const
{
    int count = 0;
    for (StationPlace* station : StationPlaces())
        if (station->StationData())
            count += station->StationData()->MaxLevel();
    return count;
}

bool GameplayManager::IsStationPlaceBought(const FractionConfig* fractionConfig) const
{
    const StationPlace* station = FirstStationOf(fractionConfig);
    return station && station->IsBought();
}

bool GameplayManager::IsStationPlaceUpgraded(const FractionConfig* fractionConfig, int checkLevel) const
{
    const StationPlace* station = FirstStationOf(fractionConfig);
    return station && station->CurrentLevel() >= checkLevel;
}

int GameplayManager::GetStationPlaceCurrentUpgradeLevel(const FractionConfig* fractionConfig) const
{
    const StationPlace* station = FirstStationOf(fractionConfig);
    return station ? station->CurrentLevel() : 0;
}

bool GameplayManager::AreAllPopUpClosed() const
{
    // The scene-upgrades panel and the vaults panel join this test as their systems arrive; a panel
    // that does not exist is closed.
    const bool taskPopUpClosed = !_taskManager || !_taskManager->IsPopUpOpen();
    const bool stationPanelClosed = !_stationPanel || !_stationPanel->IsOpen();
    const bool upgradesMenuClosed = !_upgradesItemMenu || !_upgradesItemMenu->IsOpen();
    return taskPopUpClosed && stationPanelClosed && upgradesMenuClosed;
}

double GameplayManager::GetCashForTrashRevenue() const
{
    return OfflineEarningsTool::CalculateOneMinuteRevenue(*this) * CashForTrashRevenueMinutes;
}

double GameplayManager::GetHORevenue() const
{
    return OfflineEarningsTool::CalculateOneMinuteRevenue(*this) * HiddenObjectsRevenueMinutes;
}

// --- actions ------------------------------------------------------------------------------------

void GameplayManager::GoToStationPlace(const FractionConfig* fractionConfig, int stationIndex)
{
    HideTaskPanel();
    for (StationPlace* station : StationPlaces()) {
        if (station->StationData() && SameFraction(station->Config(), fractionConfig)
            && station->StationData()->StationIndex() == stationIndex) {
            station->GoToStationPlace();
            return;
        }
    }
}

void GameplayManager::ClaimDoubleReward()
{
    if (auto* menu = _welcomeBackMenu.Get())
        menu->ClaimDoubleReward();
}

void GameplayManager::AdjustUpgradePrice()
{
    if (_currentAvailableUpgrades.empty() || !_currentAvailableUpgrades.front())
        return;
    const double price = _currentAvailableUpgrades.front()->Price();
    const double cash = CurrencyAmount();
    if (price > cash)
        AddMoney(price - cash);
}

void GameplayManager::AdjustPoliceStationPrice()
{
    if (_zones.size() < 2 || !_zones[1] || !_zones[1]->StationPlace())
        return;
    const double price = _zones[1]->StationPlace()->Price();
    const double cash = CurrencyAmount();
    if (price > cash)
        AddMoney(price - cash);
}

void GameplayManager::SetupGameplayWorldCamera()
{
    if (WorldMapCameraPinchZoom::HasInstance())
        WorldMapCameraPinchZoom::Instance()->ResetAlll();
    if (WorldMapCameraController::HasInstance())
        WorldMapCameraController::Instance()->SetupWorld(_mainWorldData);
}

void GameplayManager::AddEditorMoney() { _currency.Add(_addEditorMoney); }

void GameplayManager::AddEditorGems() { _gems.Add(_addEditorGems); }

void GameplayManager::AddEditorKeys() { _stars.Add(_addEditorKeys); }

void GameplayManager::FindAllZones()
{
    _zones.clear();
    for (Zone* zone : App().FindObjectsOfType<Zone>(true))
        _zones.emplace_back(zone);
}

// --- start sequence -----------------------------------------------------------------------------

void GameplayManager::Start()
{
    engine::Time::SetTargetFrameRate(TargetFrameRate);

    _currency.Add(SaveManager::GetCurrency());
    _gems.Add(SaveManager::GetGems());
    _stars.Add(SaveManager::GetStars());

    for (const auto& zone : _zones) {
        if (!zone)
            continue;
        zone->Initialize();
        if (StationPlace* station = zone->StationPlace())
            station->Initialize(_carTemplate);
    }

    if (LocationsManager::HasInstance())
        LocationsManager::Instance()->Setup(_zones);

    ApplyAllUnlockedUpgrades();
    SetAvailableUpgrades();

    TurnOffTutorial();
    InitializeLevelBarAndAreas();
    StartTasks();
    SetupGameplayWorldCamera();
    WidenCameraToAreas();

    if (SaveManager::IsFirstTime()) {
        TurnOffTutorialUI();
        const float delay = PlayIntroVideo();
        SaveManager::SetFirstTimePassed();
        StartCoroutine(StartAfterDelay(delay));
    } else {
        // A tutorial left unfinished counts as passed from the second launch on.
        SaveManager::SetTutorialPassed();
        PlayPreviewCameraPan();
        TryShowWelcomeBack();
    }

    _whenStart.Invoke();
}

engine::Task<> GameplayManager::StartAfterDelay(float delay)
{
    if (_videoPanel) {
        // A skipped intro ends the wait, so the pan follows the film at once.
        // The routine dies with this manager, so the predicate may read its members. The awaiter is
        // a named local: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
        const double end = engine::Time::TimeSinceStart() + delay;
        engine::WaitAwaiter introOver = engine::Until([this, end] {
            const auto* panel = _videoPanel.Get();
            return !panel || !panel->IsPlaying() || engine::Time::TimeSinceStart() >= end;
        });
        co_await introOver;
    } else {
        co_await engine::Seconds(delay);
    }
    PlayPreviewCameraPan();
    co_await engine::Seconds(FirstTutorialDelayAfterPan);
    ShowFirstTutorial();
}

// Start-sequence steps. The tutorial's (TurnOffTutorial, TurnOffTutorialUI, ShowFirstTutorial) name
// what they will do once the tutorial manager exists; every other step calls a system that may be
// absent from a scene.

void GameplayManager::TurnOffTutorial()
{
    // Tutorial manager: TurnOff() hides every tutorial element.
}

void GameplayManager::InitializeLevelBarAndAreas()
{
    if (auto* bar = _progressBar.Get())
        bar->Initialize();
    if (auto* areas = _unlockAreas.Get())
        areas->Initialize();
}

void GameplayManager::StartTasks()
{
    if (auto* tasks = _taskManager.Get())
        tasks->StartTasks();
}

void GameplayManager::WidenCameraToAreas()
{
    if (auto* areas = _unlockAreas.Get())
        areas->SetupBiggestCameraLimit();
}

void GameplayManager::TurnOffTutorialUI()
{
    // Tutorial manager: TurnOffUI() hides the HUD panels for the intro.
}

float GameplayManager::PlayIntroVideo()
{
    // With no video panel there is nothing to wait for.
    auto* panel = _videoPanel.Get();
    return panel ? static_cast<float>(panel->PlayIntroVideo()) : 0.0f;
}

void GameplayManager::PlayPreviewCameraPan()
{
    if (WorldMapCameraPinchZoom::HasInstance())
        WorldMapCameraPinchZoom::Instance()->LookAtPositionSmooth(_previewCameraStart, _previewCameraEnd,
                                                                  PreviewCameraDuration, engine::Ease::Linear);
}

void GameplayManager::TryShowWelcomeBack()
{
    if (auto* menu = _welcomeBackMenu.Get())
        menu->TryShowPopUp();
}

void GameplayManager::ShowFirstTutorial()
{
    // Tutorial manager: the first step.
}

void GameplayManager::HideTaskPanel()
{
    if (auto* tasks = _taskManager.Get())
        tasks->HideTaskPanel();
}

} // namespace civic::game
