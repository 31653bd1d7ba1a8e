#pragma once

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "game/economy/IHasGoldDependency.hpp"
#include "kit/GameEvents.hpp"

#include <memory>
#include <string>
#include <vector>

namespace civic::engine {
class AudioSource;
class Collider2D;
class GameObject;
class Image;
class SpriteRenderer;
} // namespace civic::engine

namespace civic::game {

class FractionConfig;
class Location;
class StationData;
class StationSlotItem;

/// The buyable, upgradable processing station of one zone. It restores and saves its level, slot
/// count and stars (keyed by its station data's GUID text), computes its revenue per unloaded car
/// and its next upgrade price, grants star rewards, hands problems of its fraction to a free car or
/// queues them, passes upgrade factors to its slots, shows whether the player can afford it, and
/// raises the station events.
///
/// States: not bought (locked look) → Buy() → box (gift box shown; a touch opens it) →
/// OpeningBox() → working (unlocked look; problems of its fraction served) → max level (no markers,
/// no longer listening to cash). Accessibility is independent: an inaccessible station ignores
/// touches and, while not bought, shows its locked image.
///
/// The station panel spends the cash and then calls Buy or UpdateData; this class never spends.
/// While enabled it listens to the gameplay manager's cash and to LocationProblemAppear and
/// LocationProblemDisappear.
class StationPlace : public engine::Component, public IHasGoldDependency {
public:
    static constexpr float MinimumRecycleTime = 0.25f;

    // Scene data.
    /// Design data; must be set before Initialize and outlive the station.
    const game::StationData* StationData() const { return _stationData.get(); }
    void SetStationData(std::shared_ptr<const game::StationData> stationData) { _stationData = std::move(stationData); }
    /// Every slot the station can ever have, in scene order; the first SlotCount are active.
    const std::vector<engine::Ref<game::StationSlotItem>>& StationSlotItem() const { return _stationSlotItem; }
    void SetStationSlotItem(std::vector<engine::Ref<game::StationSlotItem>> slots) { _stationSlotItem = std::move(slots); }
    void SetOpeningBox(engine::Ref<engine::GameObject> box) { _openingBox = std::move(box); }
    /// The box sounds, each playing its clip: the appearing one when Buy shows the box, the opening
    /// one when the box opens; neither while the station's audio is muted. Either may be absent.
    /// Each must sit on an object that stays active while the box hides, or hiding cuts it short.
    engine::AudioSource* BoxOpenSource() const { return _boxOpenSource.Get(); }
    void SetBoxOpenSource(engine::Ref<engine::AudioSource> source) { _boxOpenSource = std::move(source); }
    engine::AudioSource* BoxAppearSource() const { return _boxAppearSource.Get(); }
    void SetBoxAppearSource(engine::Ref<engine::AudioSource> source) { _boxAppearSource = std::move(source); }
    /// Shows the fraction's unlock land icon.
    engine::SpriteRenderer* LandTrashIcon() const { return _landTrashIcon.Get(); }
    void SetLandTrashIcon(engine::Ref<engine::SpriteRenderer> icon) { _landTrashIcon = std::move(icon); }
    /// Transitional, for scenes built before the world had sprite renderers: the icon as an image.
    void SetLandTrashIcon(engine::Ref<engine::Image> icon) { _landTrashIconImage = std::move(icon); }
    void SetLocked(engine::Ref<engine::GameObject> locked) { _locked = std::move(locked); }
    void SetUnlocked(engine::Ref<engine::GameObject> unlocked) { _unlocked = std::move(unlocked); }
    /// Enabled exactly while the station is neither bought nor accessible.
    engine::SpriteRenderer* LockedImage() const { return _lockedImage.Get(); }
    void SetLockedImage(engine::Ref<engine::SpriteRenderer> lockedImage) { _lockedImage = std::move(lockedImage); }
    /// Transitional, for scenes built before the world had sprite renderers: an object shown and
    /// hidden by the same rule.
    void SetLockedImage(engine::Ref<engine::GameObject> lockedImage) { _lockedImageObject = std::move(lockedImage); }
    /// The buy marker and the upgrade marker.
    void SetLockedNotification(engine::Ref<engine::GameObject> marker) { _lockedNotification = std::move(marker); }
    void SetUnlockedNotification(engine::Ref<engine::GameObject> marker) { _unlockedNotification = std::move(marker); }
    bool IsTutorialStation() const { return _isTutorialStation; }
    void SetIsTutorialStation(bool isTutorialStation) { _isTutorialStation = isTutorialStation; }
    /// The touch area: the one set, else the collider on the station's object, looked up on first
    /// use; null when there is none. Initialize enables it.
    engine::Collider2D* TouchCollider();
    void SetTouchCollider(engine::Ref<engine::Collider2D> collider) { _collider = std::move(collider); }

    // State.
    bool IsBought() const { return _isBought; }
    bool IsAccessible() const { return _isAccessible; }
    bool IsBoxMode() const { return _isBoxMode; }
    bool IsAudioMuted() const { return _isAudioMuted; }
    /// max(0.25, balance recycle time − the earned stars' reductions).
    float RecycleTime() const;
    float RecycleTimeReduction() const { return _recycleTimeReduction; }
    double TotalRevenue() const { return _totalRevenue; }
    double UpgradePrice() const { return _upgradePrice; }
    int CurrentLevel() const { return _currentLevel; }
    /// The buy price.
    double Price() const { return _buyPrice; }
    int StarsAcquired() const { return _starsAcquired; }
    /// The star multiplier: 1, then 2, 4, 6 … per x2Revenue reward.
    float RevenueMultiplier() const { return _revenueMultiplier; }

    // What the next upgrade gives, for the panel. Meaningful below the maximum level.
    /// The upgrade to the next level earns a star.
    bool NextLevelEarnsAStar() const;
    /// The revenue per job at the next level, with the doubled revenue its star may bring.
    double NextLevelRevenue() const;
    /// The recycle time at the next level, shortened when it earns a star.
    float NextLevelRecycleTime() const;
    /// The level at which the next star is earned; 0 when every star is earned.
    int NextStarLevel() const;
    const engine::Prefab& CarTemplate() const { return _carTemplate; }
    /// Raised when the gift box opens before the tutorial is passed: the first problem of the game
    /// is asked for then (the zone that holds the station listens).
    engine::Action<>& WhenFirstBoxOpened() { return _whenFirstBoxOpened; }
    /// Raised once, when this station is the tutorial station, not bought yet, and cash first
    /// covers its price while the tutorial is not passed: the tutorial's fourth step waits for it.
    engine::Action<>& WhenTutorialStationAffordable() { return _whenTutorialStationAffordable; }
    /// The station data's fraction; null without data.
    const FractionConfig* Config() const;
    int SlotCount() const { return _slotCount; }
    /// Stores and saves the count, then activates the slots below it that are not active yet.
    void SetSlotCount(int slotCount);
    /// Problems of this fraction waiting for a free car, oldest first.
    const std::vector<engine::Ref<Location>>& AwaitingLocations() const { return _awaitingLocations; }

    /// Start-up, once, from the gameplay manager's start sequence: restores the saved state,
    /// activates the saved number of slots (each creating its car from `carTemplate`), sets the
    /// looks, revenue and price, re-applies the earned stars and refreshes the markers.
    void Initialize(const engine::Prefab& carTemplate);

    /// max(1, floor(BaseRevenue × c^level)) × star multiplier; c^level in single precision, the
    /// product in double.
    double CalculateCurrentRevenue(int level) const;
    /// max(1, floor(BaseUpgradePrice × u^level)); u^level in single precision.
    double CalculateCurrentUpgradePrice(int level) const;
    /// Revenue and price for `level`, markers refreshed, the level stored and saved.
    void UpdateData(int level);
    void UpdateActiveStations();
    /// Bought, saved, box shown (with its sound), locked look hidden; raises StationBought. Spends
    /// nothing.
    void Buy();
    /// Leaves box mode and shows the working station with the opening sound; while the tutorial is
    /// not passed, asks the locations manager for a problem at once.
    void OpeningBox();
    /// Bound to the station's touch area.
    void OnStationTouched();
    /// A touch that asks the HUD for the pointing hand; used by tasks through the gameplay manager.
    void GoToStationPlace();
    bool IsMaxLevel() const;
    /// The buy and upgrade markers for the cash amount `cash`.
    void CheckNotification(double cash);
    void OnCashAmountChanged(double amount) override;
    void SetAccessible(bool isAccessible);
    /// Grants the rewards of the newest star when `currentStars` is above the stars earned so far.
    void UpdateStars(int currentStars);
    /// Re-applies the lasting effects (recycle reductions, x2 revenue) of the stars already earned.
    void UpdateStarsRevenue();
    /// Takes the oldest waiting problem that still exists, is active, unlocked and of this fraction
    /// off the queue; entries that do not qualify stay. Null when none qualifies.
    Location* TryGetAwaitingLocation();
    /// Every slot, active or not, and its car.
    void AddSpeedMultiplier(float value);
    void AddLoadingTimeReductionFactor(float value);
    /// For good: both box sounds stop, and neither plays again.
    void MuteAudio();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnProblemAppear(const kit::GameEvents::LocationProblemAppear& e);
    void OnProblemDisappear(const kit::GameEvents::LocationProblemDisappear& e);
    void Touch(bool showHand);
    bool IsOwnFraction(const FractionConfig* fraction) const;
    /// 1 becomes 2; any other value grows by 2.
    void RaiseRevenueMultiplier();
    void ApplyLooks();
    void ShowLockedImage(bool shown);
    void UnsubscribeFromCash();
    /// Tells the tutorial that the station it asks about can be afforded.
    void ShowFourthTutorial();
    void PlayBoxSound(const engine::Ref<engine::AudioSource>& source);
    const std::string& SaveId() const;

    std::shared_ptr<const game::StationData> _stationData;
    std::vector<engine::Ref<game::StationSlotItem>> _stationSlotItem;
    engine::Ref<engine::GameObject> _openingBox;
    bool _isBought = false;
    engine::Ref<engine::AudioSource> _boxOpenSource;
    engine::Ref<engine::AudioSource> _boxAppearSource;
    engine::Ref<engine::SpriteRenderer> _landTrashIcon;
    engine::Ref<engine::Image> _landTrashIconImage;
    engine::Ref<engine::GameObject> _locked;
    engine::Ref<engine::GameObject> _unlocked;
    engine::Ref<engine::SpriteRenderer> _lockedImage;
    engine::Ref<engine::GameObject> _lockedImageObject;
    engine::Ref<engine::GameObject> _lockedNotification;
    engine::Ref<engine::GameObject> _unlockedNotification;
    bool _isTutorialStation = false;
    float _recycleTime = 1;
    double _totalRevenue = 0;
    double _upgradePrice = 0;
    int _currentLevel = 1;
    double _buyPrice = 0;
    engine::Ref<engine::Collider2D> _collider;
    bool _isAudioMuted = false;
    bool _isBoxMode = false;
    int _slotCount = 0;
    int _starsAcquired = 0;
    engine::Prefab _carTemplate;
    engine::Action<> _whenFirstBoxOpened;
    engine::Action<> _whenTutorialStationAffordable;
    std::vector<engine::Ref<Location>> _awaitingLocations;
    float _revenueMultiplier = 1;
    float _recycleTimeReduction = 0;
    bool _isAccessible = true;
    bool _isListeningToCash = false;
};

} // namespace civic::game
