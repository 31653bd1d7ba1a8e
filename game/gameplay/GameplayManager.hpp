#pragma once

#include "engine/Application.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/Gems.hpp"
#include "game/economy/Stars.hpp"
#include "kit/Singleton.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace civic::game {

class City;
class FractionConfig;
class LevelProgressBarUI;
class StationPanelUI;
class StationPlace;
class TaskManager;
class UnlockAreas;
class UpgradeItem;
class Fleet;
class Wallets;
class WelcomeBackMenu;
class UpgradesItemMenuUI;
class VideoPanel;
class Zone;
struct WorldData;

/// The top of the gameplay scene: it holds the scene's panels and runs the start sequence. Its
/// wallet, upgrade and query operations are the face the scene wiring, the simulator and the tests
/// call; they pass through to the two owners below the domain folders that it adds to its own
/// object when it wakes: `Wallets` (cash, gems, stars, the revenue multiplier, saving every change
/// at once) and `City` (zones, queries by fraction, upgrade effects, shop offers). Domain code talks
/// to those two directly and never includes this header.
///
/// The wallets and the multiplier are rebuilt at every start from the save store and the purchased
/// upgrades; the multiplier itself is never saved. Spending more than a wallet holds leaves it at 0:
/// callers check affordability first.
class GameplayManager : public kit::Singleton<GameplayManager> {
public:
    static constexpr int TargetFrameRate = 120;
    /// The camera pan over the city shown at every start.
    static constexpr float PreviewCameraDuration = 3;
    /// The wait after the pan before the first tutorial step (a hair longer than the pan).
    static constexpr float FirstTutorialDelayAfterPan = 3.02f;
    /// One-minute revenue multiples of the mini-game reward bases.
    static constexpr double CashForTrashRevenueMinutes = 10;
    static constexpr double HiddenObjectsRevenueMinutes = 120;
    // Debugging actions of the editing tools; never saved.
    static constexpr double DefaultAddEditorMoney = 1000;
    static constexpr double DefaultAddEditorGems = 1000;
    static constexpr int DefaultAddEditorKeys = 5;

    // Scene data.
    const std::vector<engine::Ref<Zone>>& Zones() const;
    /// Every zone in designer order; the second is the police station's zone.
    void SetZones(std::vector<engine::Ref<Zone>> zones);
    const engine::Prefab& CarTemplate() const;
    /// The car every station slot instantiates; its root (or a child) carries a Car.
    void SetCarTemplate(engine::Prefab carTemplate);
    float CarInitialSpeed() const;
    void SetCarInitialSpeed(float speed);
    /// The station panel, tested by AreAllPopUpClosed until the HUD root holds it.
    StationPanelUI* StationPanel() const { return _stationPanel.Get(); }
    void SetStationPanel(engine::Ref<StationPanelUI> panel) { _stationPanel = std::move(panel); }
    engine::Vec3 PreviewCameraStart() const { return _previewCameraStart; }
    engine::Vec3 PreviewCameraEnd() const { return _previewCameraEnd; }
    void SetPreviewCamera(engine::Vec3 start, engine::Vec3 end)
    {
        _previewCameraStart = start;
        _previewCameraEnd = end;
    }
    /// The city's camera record (zoom range, limits, wanted position), handed to the camera
    /// controller by SetupGameplayWorldCamera and shared with whoever moves the camera.
    const std::shared_ptr<WorldData>& MainWorldData() const;
    void SetMainWorldData(std::shared_ptr<WorldData> worldData);
    LevelProgressBarUI* ProgressBar() const { return _progressBar.Get(); }
    void SetProgressBar(engine::Ref<LevelProgressBarUI> progressBar) { _progressBar = std::move(progressBar); }
    /// The offline-earnings pop-up; may be absent.
    game::WelcomeBackMenu* WelcomeBackMenu() const { return _welcomeBackMenu.Get(); }
    void SetWelcomeBackMenu(engine::Ref<game::WelcomeBackMenu> menu) { _welcomeBackMenu = std::move(menu); }
    /// The task chain; none runs the game without tasks.
    game::TaskManager* TaskManager() const { return _taskManager.Get(); }
    void SetTaskManager(engine::Ref<game::TaskManager> taskManager) { _taskManager = std::move(taskManager); }
    game::UnlockAreas* UnlockAreas() const { return _unlockAreas.Get(); }
    void SetUnlockAreas(engine::Ref<game::UnlockAreas> unlockAreas) { _unlockAreas = std::move(unlockAreas); }
    /// The shop panel, tested by AreAllPopUpClosed.
    UpgradesItemMenuUI* UpgradesItemMenu() const { return _upgradesItemMenu.Get(); }
    void SetUpgradesItemMenu(engine::Ref<UpgradesItemMenuUI> menu) { _upgradesItemMenu = std::move(menu); }
    /// Intro and unlock films.
    game::VideoPanel* VideoPanel() const { return _videoPanel.Get(); }
    /// Also handed to the city (unlock films) and the audio manager (muting).
    void SetVideoPanel(engine::Ref<game::VideoPanel> panel);
    /// Raised as the last step of the start sequence.
    engine::Action<>& WhenStart();

    /// The two owners below the domain folders, on this object.
    game::Wallets& Wallets() const;
    game::City& City() const;
    game::Fleet& Fleet() const;

    // Wallets, read-only; changes go through the operations below.
    const game::Currency& Currency() const;
    const game::Gems& Gems() const;
    const game::Stars& Stars() const;
    engine::MulticastDelegate<void(double)>& CashChanged();
    double CurrencyAmount() const;
    float RevenueMultiplier() const;
    const std::vector<UpgradeItem*>& CurrentAvailableUpgrades() const;

    // Money; every operation saves the changed wallet at once.
    /// Adds revenue multiplier × `price` (made whole) to cash; returns the product before it was
    /// made whole, for the floating coin text.
    double AddMoney(double price);
    /// Adds `price` without the multiplier.
    void AddRawMoney(double price);
    void SubtractMoney(double price);
    void AddStars(double amount);
    /// The name is spelt as the scene-upgrades code calls it.
    void SubstractStars(double amount);
    /// Clamped at 0; saved whole.
    void AddGems(int amount);
    void SubtractGems(double amount);
    /// Sets cash outright (debugging tools and test set-ups); saved.
    void SetCashAmount(double amount);

    void AddRevenueMultiplier(float value);
    /// Never below 1, however much is removed.
    void RemoveRevenueMultiplier(float value);

    // Upgrade application.
    /// Every zone whose station has `fractionConfig` and `stationIndex`.
    void AddUpgradeSpeedMultiplier(const FractionConfig* fractionConfig, float speedMultiplier, int stationIndex);
    /// Every zone, locked or not.
    void AddUpgradeLoadingTimeReductionFactor(float loadingEfficiencyFactor);
    void AddUpgradeDetectReductionFactor(float detectEfficiencyFactor);
    void ApplyAllUnlockedUpgrades();
    /// The offers not bought yet of the unlocked zones in zone order, stopping at the first locked
    /// zone. The offers belong to the zones' catalogues, which outlive the scene.
    void SetAvailableUpgrades();
    void TryRemoveUpgrade(UpgradeItem* item);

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
    bool IsStationPlaceUpgraded(const FractionConfig* fractionConfig, int checkLevel) const;
    int GetStationPlaceCurrentUpgradeLevel(const FractionConfig* fractionConfig) const;
    /// Panels that do not exist yet count as closed.
    bool AreAllPopUpClosed() const;
    double GetCashForTrashRevenue() const;
    double GetHORevenue() const;

    // Actions.
    void GoToStationPlace(const FractionConfig* fractionConfig, int stationIndex);
    /// Pays the welcome-back menu's doubled offline reward; nothing while there is no menu.
    void ClaimDoubleReward();
    /// Tutorial top-up: pays the shortfall to the first offered upgrade's price through AddMoney.
    void AdjustUpgradePrice();
    /// Tutorial top-up: pays the shortfall to the buy price of the second zone's station.
    void AdjustPoliceStationPrice();
    void SetupGameplayWorldCamera();

    // Debugging actions of the editing tools (not saved).
    void AddEditorMoney();
    void AddEditorGems();
    void AddEditorKeys();
    /// Fills the zone list with every zone of the scene.
    void FindAllZones();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

private:
    template <class T>
    T& Owner() const;

    // Start-sequence steps; each does nothing while its system is absent.
    void TurnOffTutorial();
    void InitializeLevelBarAndAreas();
    void StartTasks();
    void WidenCameraToAreas();
    void TurnOffTutorialUI();
    /// The intro video's length in seconds.
    float PlayIntroVideo();
    void PlayPreviewCameraPan();
    void TryShowWelcomeBack();
    void ShowFirstTutorial();
    void HideTaskPanel();
    engine::Task<> StartAfterDelay(float delay);

    engine::Ref<StationPanelUI> _stationPanel;
    engine::Ref<LevelProgressBarUI> _progressBar;
    engine::Ref<game::WelcomeBackMenu> _welcomeBackMenu;
    engine::Ref<game::TaskManager> _taskManager;
    engine::Ref<game::UnlockAreas> _unlockAreas;
    engine::Ref<UpgradesItemMenuUI> _upgradesItemMenu;
    engine::Ref<game::VideoPanel> _videoPanel;
    engine::Vec3 _previewCameraStart{};
    engine::Vec3 _previewCameraEnd{};
    bool _listensToCity = false;
    double _addEditorMoney = DefaultAddEditorMoney;
    double _addEditorGems = DefaultAddEditorGems;
    int _addEditorKeys = DefaultAddEditorKeys;
};

} // namespace civic::game
