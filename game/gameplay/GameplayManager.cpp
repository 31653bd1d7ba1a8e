/*
 * Runs the opening of the gameplay scene and forwards money, zone, upgrade and car calls to the
 * components that own that state. Those owners sit on the manager's own object and are found, or
 * added, at each call. Awake creates them and listens to the city; Start then loads the wallets,
 * prepares zones and stations, applies upgrades, sets up the camera and branches on whether this
 * is the first launch. On a first launch the rest of the opening runs in the coroutine
 * StartAfterDelay, after Start has returned. Panels are held by reference and tested before use,
 * so a scene may leave them out.
 */
#include "game/gameplay/GameplayManager.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/city/City.hpp"
#include "game/economy/Wallets.hpp"
#include "game/traffic/Fleet.hpp"
#include "game/media/AudioManager.hpp"
#include "game/offline/OfflineEarningsTool.hpp"
#include "game/save/SaveManager.hpp"
#include "game/offline/WelcomeBackMenu.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/hud/LevelProgressBarUI.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/city/LocationsManager.hpp"
#include "game/city/UnlockAreas.hpp"
#include "game/city/Zone.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "game/tutorial/TutorialManager.hpp"

#include <algorithm>

namespace civic::game {

// --- the owners below -----------------------------------------------------------------------------

template <class T>
T& GameplayManager::Owner() const
{
    // The accessors built on this are const, yet a missing component has to be added to the
    // object, hence the cast. Even a plain read such as CurrencyAmount can therefore create its
    // owner if it comes before Awake; later calls find the same component.
    engine::GameObject& object = const_cast<GameplayManager*>(this)->GetGameObject();
    if (T* owner = object.template GetComponent<T>())
        return *owner;
    return object.template AddComponent<T>();
}

game::Wallets& GameplayManager::Wallets() const { return Owner<game::Wallets>(); }

game::City& GameplayManager::City() const { return Owner<game::City>(); }

game::Fleet& GameplayManager::Fleet() const { return Owner<game::Fleet>(); }

const engine::Prefab& GameplayManager::CarTemplate() const { return Fleet().CarTemplate(); }

void GameplayManager::SetCarTemplate(engine::Prefab carTemplate) { Fleet().SetCarTemplate(std::move(carTemplate)); }

float GameplayManager::CarInitialSpeed() const { return Fleet().CarInitialSpeed(); }

void GameplayManager::SetCarInitialSpeed(float speed) { Fleet().SetCarInitialSpeed(speed); }

void GameplayManager::Awake()
{
    kit::Singleton<GameplayManager>::Awake();
    // When the base call leaves another manager as the instance, this one stops here: it creates
    // no owners and does not subscribe to the city.
    if (!HasInstance() || Instance() != this)
        return;
    // Called for the side effect alone: asking for an owner adds it, so the wallets and the fleet
    // exist before Start runs. The City() call below does the same for the city.
    Wallets();
    Fleet();
    // OnDestroy removes this listener by building the delegate again from the same object and
    // method, so the two places must keep naming the same method.
    City().WhenGoingToStationPlace().Add(engine::Delegate<void()>(this, &GameplayManager::HideTaskPanel));
    _listensToCity = true;
}

void GameplayManager::OnDestroy()
{
    // False for a manager that left Awake early, which has nothing to remove.
    if (_listensToCity) {
        _listensToCity = false;
        // Looks the city up directly instead of through City(), which would add a new component to
        // an object that is being destroyed if the city had already gone.
        if (auto* city = GetGameObject().GetComponent<game::City>())
            city->WhenGoingToStationPlace().Remove(engine::Delegate<void()>(this, &GameplayManager::HideTaskPanel));
    }
    kit::Singleton<GameplayManager>::OnDestroy();
}

const std::vector<engine::Ref<Zone>>& GameplayManager::Zones() const { return City().Zones(); }

void GameplayManager::SetZones(std::vector<engine::Ref<Zone>> zones) { City().SetZones(std::move(zones)); }

const std::shared_ptr<WorldData>& GameplayManager::MainWorldData() const { return City().MainWorldData(); }

void GameplayManager::SetMainWorldData(std::shared_ptr<WorldData> worldData)
{
    City().SetMainWorldData(std::move(worldData));
}

void GameplayManager::SetVideoPanel(engine::Ref<game::VideoPanel> panel)
{
    // The panel is copied here and for the city, and moved only at its last use, so the audio
    // manager's call has to stay last.
    _videoPanel = panel;
    City().SetVideoPanel(panel);
    // The audio manager gets the panel only if it exists at this moment; one created later is not
    // told from here.
    if (AudioManager::HasInstance())
        AudioManager::Instance()->SetVideoPanel(std::move(panel));
}

// The event belongs to the city, so listeners that know only the city hear the same signal that
// Start raises through this accessor.
engine::Action<>& GameplayManager::WhenStart() { return City().WhenStart(); }

// --- money --------------------------------------------------------------------------------------

const game::Currency& GameplayManager::Currency() const { return Wallets().Cash(); }

const game::Gems& GameplayManager::Gems() const { return Wallets().Gems(); }

const game::Stars& GameplayManager::Stars() const { return Wallets().Stars(); }

engine::MulticastDelegate<void(double)>& GameplayManager::CashChanged() { return Wallets().CashChanged(); }

double GameplayManager::CurrencyAmount() const { return Wallets().CashAmount(); }

float GameplayManager::RevenueMultiplier() const { return Wallets().RevenueMultiplier(); }

double GameplayManager::AddMoney(double price) { return Wallets().AddMoney(price); }

void GameplayManager::AddRawMoney(double price) { Wallets().AddRawMoney(price); }

void GameplayManager::SubtractMoney(double price) { Wallets().SubtractMoney(price); }

void GameplayManager::SetCashAmount(double amount) { Wallets().SetCashAmount(amount); }

void GameplayManager::AddStars(double amount) { Wallets().AddStars(amount); }

void GameplayManager::SubstractStars(double amount) { Wallets().SubtractStars(amount); }

void GameplayManager::AddGems(int amount) { Wallets().AddGems(amount); }

void GameplayManager::SubtractGems(double amount) { Wallets().SubtractGems(amount); }

void GameplayManager::AddRevenueMultiplier(float value) { Wallets().AddRevenueMultiplier(value); }

void GameplayManager::RemoveRevenueMultiplier(float value) { Wallets().RemoveRevenueMultiplier(value); }

// --- upgrades -----------------------------------------------------------------------------------

void GameplayManager::AddUpgradeSpeedMultiplier(const FractionConfig* fractionConfig, float speedMultiplier,
                                                int stationIndex)
{
    City().AddUpgradeSpeedMultiplier(fractionConfig, speedMultiplier, stationIndex);
}

void GameplayManager::AddUpgradeLoadingTimeReductionFactor(float loadingEfficiencyFactor)
{
    City().AddUpgradeLoadingTimeReductionFactor(loadingEfficiencyFactor);
}

void GameplayManager::AddUpgradeDetectReductionFactor(float detectEfficiencyFactor)
{
    City().AddUpgradeDetectReductionFactor(detectEfficiencyFactor);
}

void GameplayManager::ApplyAllUnlockedUpgrades() { City().ApplyAllUnlockedUpgrades(); }

void GameplayManager::SetAvailableUpgrades() { City().SetAvailableUpgrades(); }

void GameplayManager::TryRemoveUpgrade(UpgradeItem* item) { City().TryRemoveUpgrade(item); }

const std::vector<UpgradeItem*>& GameplayManager::CurrentAvailableUpgrades() const
{
    return City().CurrentAvailableUpgrades();
}

// --- queries ------------------------------------------------------------------------------------

std::vector<Zone*> GameplayManager::GetUnlockedZones() const { return City().GetUnlockedZones(); }

std::vector<const FractionConfig*> GameplayManager::GetAvailableFractions() const
{
    return City().GetAvailableFractions();
}

std::vector<engine::Vec3> GameplayManager::GetAllAvailableHiddenObjectPlaces() const
{
    return City().GetAllAvailableHiddenObjectPlaces();
}

int GameplayManager::GetCurrentUpgradesCount() const { return City().GetCurrentUpgradesCount(); }

int GameplayManager::GetTotalUpgradesCount() const { return City().GetTotalUpgradesCount(); }

bool GameplayManager::IsStationPlaceBought(const FractionConfig* fractionConfig) const
{
    return City().IsStationPlaceBought(fractionConfig);
}

bool GameplayManager::IsStationPlaceUpgraded(const FractionConfig* fractionConfig, int checkLevel) const
{
    return City().IsStationPlaceUpgraded(fractionConfig, checkLevel);
}

int GameplayManager::GetStationPlaceCurrentUpgradeLevel(const FractionConfig* fractionConfig) const
{
    return City().GetStationPlaceCurrentUpgradeLevel(fractionConfig);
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
    // With a one-minute revenue of 50, the reward base is 50 × 10 = 500.
    return OfflineEarningsTool::CalculateOneMinuteRevenue(City()) * CashForTrashRevenueMinutes;
}

double GameplayManager::GetHORevenue() const
{
    // With the same one-minute revenue of 50, this base is 50 × 120 = 6000.
    return OfflineEarningsTool::CalculateOneMinuteRevenue(City()) * HiddenObjectsRevenueMinutes;
}

// --- actions ------------------------------------------------------------------------------------

void GameplayManager::GoToStationPlace(const FractionConfig* fractionConfig, int stationIndex)
{
    // The city raises WhenGoingToStationPlace first, which hides the task panel.
    City().GoToStationPlace(fractionConfig, stationIndex);
}

void GameplayManager::ClaimDoubleReward()
{
    if (auto* menu = _welcomeBackMenu.Get())
        menu->ClaimDoubleReward();
}

void GameplayManager::AdjustUpgradePrice() { City().AdjustUpgradePrice(); }

void GameplayManager::AdjustPoliceStationPrice() { City().AdjustPoliceStationPrice(); }

void GameplayManager::SetupGameplayWorldCamera()
{
    // The zoom is reset before the controller receives the world record. Each is tested on its
    // own, so a scene with only one of them still gets that half of the setup.
    if (WorldMapCameraPinchZoom::HasInstance())
        WorldMapCameraPinchZoom::Instance()->ResetAlll();
    if (WorldMapCameraController::HasInstance())
        WorldMapCameraController::Instance()->SetupWorld(MainWorldData());
}

void GameplayManager::AddEditorMoney() { Wallets().AddUnsavedCash(_addEditorMoney); }

void GameplayManager::AddEditorGems() { Wallets().AddUnsavedGems(_addEditorGems); }

void GameplayManager::AddEditorKeys() { Wallets().AddUnsavedStars(_addEditorKeys); }

void GameplayManager::FindAllZones() { City().FindAllZones(); }

// --- start sequence -----------------------------------------------------------------------------

void GameplayManager::Start()
{
    engine::Time::SetTargetFrameRate(TargetFrameRate);

    // Balances are loaded before any later step of the sequence can read or change them.
    Wallets().Load();

    for (const auto& zone : Zones()) {
        // An empty entry in the zone list is passed over, so it does not stop the others from
        // being prepared.
        if (!zone)
            continue;
        // Locked zones are prepared too, since the loop runs over the whole list. Each zone is
        // initialized before its station.
        zone->Initialize();
        if (StationPlace* station = zone->StationPlace())
            station->Initialize(CarTemplate());
    }

    if (LocationsManager::HasInstance())
        LocationsManager::Instance()->Setup(Zones());

    // Upgrade effects act on zones and their stations, so they wait until the loop above has
    // initialized them all.
    ApplyAllUnlockedUpgrades();
    SetAvailableUpgrades();

    // Done on every launch; on the first one ShowFirstTutorial follows later, as the last step of
    // StartAfterDelay.
    TurnOffTutorial();
    InitializeLevelBarAndAreas();
    StartTasks();
    SetupGameplayWorldCamera();
    // Comes after the areas have been initialized and the controller has been given the world
    // record.
    WidenCameraToAreas();

    if (SaveManager::IsFirstTime()) {
        TurnOffTutorialUI();
        // The call starts the film and also returns its length, which becomes the longest wait
        // before the camera pan.
        const float delay = PlayIntroVideo();
        // Set before the wait, not after the film: a launch that ends during the intro still
        // counts as the first, and the next one takes the other branch.
        SaveManager::SetFirstTimePassed();
        StartCoroutine(StartAfterDelay(delay));
    } else {
        // A tutorial left unfinished counts as passed from the second launch on.
        SaveManager::SetTutorialPassed();
        PlayPreviewCameraPan();
        TryShowWelcomeBack();
    }

    // Raised on both paths without waiting for the coroutine. On a first launch listeners can run
    // while the film is still playing, and before the first tutorial step.
    WhenStart().Invoke();
}

// For an intro of 8 s watched to the end, the pan starts at about 8 s and the tutorial at about 8
// + 3.02 = 11.02 s. If the film is skipped at 2 s, they move to about 2 s and 5.02 s.
engine::Task<> GameplayManager::StartAfterDelay(float delay)
{
    if (_videoPanel) {
        // A skipped intro ends the wait, so the pan follows the film at once.
        // The routine dies with this manager, so the predicate may read its members. The awaiter is
        // a named local: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
        const double end = engine::Time::TimeSinceStart() + delay;
        engine::WaitAwaiter introOver = engine::Until([this, end] {
            // The panel is fetched anew at each check because it may disappear during the wait,
            // which then ends. The time limit ends it even if the film still reports that it is
            // playing.
            const auto* panel = _videoPanel.Get();
            return !panel || !panel->IsPlaying() || engine::Time::TimeSinceStart() >= end;
        });
        co_await introOver;
    } else {
        // With no panel PlayIntroVideo returned 0, so the delay here is zero seconds.
        co_await engine::Seconds(delay);
    }
    PlayPreviewCameraPan();
    // The pan call only starts the movement, so this pause has to outlast PreviewCameraDuration:
    // 3.02 s against 3 s leaves 0.02 s. Change the two constants together.
    co_await engine::Seconds(FirstTutorialDelayAfterPan);
    ShowFirstTutorial();
}

// Start-sequence steps; each calls a system that may be absent from a scene.

namespace {

// Turns a missing tutorial into a null pointer, so the three tutorial steps below need a single
// test each.
TutorialManager* Tutorial() { return TutorialManager::HasInstance() ? TutorialManager::Instance() : nullptr; }

} // namespace

void GameplayManager::TurnOffTutorial()
{
    if (auto* tutorial = Tutorial())
        tutorial->TurnOff();
}

void GameplayManager::InitializeLevelBarAndAreas()
{
    // The bar and the areas are tested separately, so either can be initialized without the other.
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
    if (auto* tutorial = Tutorial())
        tutorial->TurnOffUI();
}

float GameplayManager::PlayIntroVideo()
{
    // With no video panel there is nothing to wait for.
    auto* panel = _videoPanel.Get();
    return panel ? static_cast<float>(panel->PlayIntroVideo()) : 0.0f;
}

void GameplayManager::PlayPreviewCameraPan()
{
    // Both points come from SetPreviewCamera and must be set before the pan starts; left at their
    // defaults they are equal, and the pan covers no distance.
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
    if (auto* tutorial = Tutorial())
        tutorial->ShowFirstTutorial();
}

void GameplayManager::HideTaskPanel()
{
    // Runs whenever the city raises the event subscribed to in Awake. The task manager is looked
    // up at that moment, so it may be set or replaced after the subscription.
    if (auto* tasks = _taskManager.Get())
        tasks->HideTaskPanel();
}

} // namespace civic::game
