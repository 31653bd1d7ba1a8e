/*
 * Runs one buyable station from start-up through purchase, upgrades and problem handling.
 * Initialize restores saved state first and then derives looks, revenue, price and markers from
 * it, so those later steps rely on the earlier ones. Buy, UpdateData, UpdateStars and SetSlotCount
 * change that state and save it at once under the station data's id. Cash changes and location
 * problems arrive through subscriptions held while the component is enabled; a problem goes to an
 * available slot or into a queue that TryGetAwaitingLocation drains. Revenue and upgrade price are
 * cached, so a change of level or multiplier must pass through UpdateData to show.
 */
#include "game/stations/StationPlace.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Image.hpp"
#include "engine/world/Collider2D.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/economy/MathUtil.hpp"
#include "game/economy/Wallets.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationSlotItem.hpp"
#include "game/traffic/Location.hpp"
#include "kit/EventManager.hpp"

#include <algorithm>
#include <limits>
#include <cmath>

namespace civic::game {
namespace {

using kit::GameEvents::LocationProblemAppear;
using kit::GameEvents::LocationProblemDisappear;

// An unset reference is ignored, which lets a scene leave out optional parts such as markers or
// the box.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

// Switches only the renderer; the object that carries it stays active, unlike the overload above.
void SetShown(const engine::Ref<engine::SpriteRenderer>& renderer, bool shown)
{
    if (renderer)
        renderer->SetEnabled(shown);
}

} // namespace

const FractionConfig* StationPlace::Config() const
{
    return _stationData ? _stationData->FractionConfig().get() : nullptr;
}

const std::string& StationPlace::SaveId() const
{
    // The function returns a reference, so the fallback is static and outlives the call.
    static const std::string none;
    return _stationData ? _stationData->GUID().ID() : none;
}

engine::Collider2D* StationPlace::TouchCollider()
{
    // The found collider is kept, so the component lookup is repeated only while the reference is
    // null.
    if (!_collider)
        _collider = GetComponent<engine::Collider2D>();
    return _collider.Get();
}

float StationPlace::RecycleTime() const
{
    // The floor keeps accumulated star reductions from driving the time to zero or below: 1.0 less
    // 0.9 would be 0.1, and 0.25 is returned.
    return std::max(MinimumRecycleTime, _recycleTime - _recycleTimeReduction);
}

// Also used for the slot reward in UpdateStars, so a granted slot is saved and opened in the same
// step.
void StationPlace::SetSlotCount(int slotCount)
{
    _slotCount = slotCount;
    SaveManager::SetStationSlotCount(SaveId(), _slotCount);
    UpdateActiveStations();
}

// Must run once per instance: UpdateStarsRevenue adds to the recycle reduction and raises the
// multiplier, so a second run would count the same stars again.
void StationPlace::Initialize(const engine::Prefab& carTemplate)
{
    _carTemplate = carTemplate;
    if (auto* collider = TouchCollider())
        collider->SetEnabled(true);

    const std::string& id = SaveId();
    _isBought = SaveManager::IsStationBought(id);
    // Stored counts are read into what this place and its data can hold: a hand-edited save must not
    // ask for slots the place lacks, stars its data never grants, or levels beyond the last.
    const int slots = static_cast<int>(_stationSlotItem.size());
    // With an empty slot list the limit becomes the largest int. A limit of 0 would cut the stored
    // count to nothing, and SetSlotCount writes the count straight back to the save.
    SetSlotCount(SaveManager::GetStationSlotCount(id, slots > 0 ? slots : std::numeric_limits<int>::max()));
    _starsAcquired = SaveManager::GetAcquiredStars(id, _stationData ? _stationData->StarsCount() : 0);
    if (_stationData) {
        const auto balance = _stationData->StationBalanceData();
        _buyPrice = balance.BuyPrice();
        _recycleTime = balance.RecycleTime();
    }
    if (const FractionConfig* fraction = Config()) {
        if (_landTrashIcon)
            _landTrashIcon->SetSprite(fraction->UnlockLandIcon());
        if (_landTrashIconImage)
            _landTrashIconImage->SetSprite(fraction->UnlockLandIcon());
    }
    _currentLevel = SaveManager::GetStationLevel(id, _stationData ? _stationData->MaxLevel()
                                                                  : SaveManager::StartStationLevel);

    ApplyLooks();

    // These first values use the starting multiplier; UpdateStarsRevenue below recomputes them for
    // each x2 reward already earned.
    _totalRevenue = CalculateCurrentRevenue(_currentLevel);
    _upgradePrice = CalculateCurrentUpgradePrice(_currentLevel);

    UpdateStarsRevenue();

    // Comes last because the markers compare cash with the prices, level and bought flag restored
    // above.
    if (Wallets::HasInstance())
        CheckNotification(Wallets::Instance()->CashAmount());
}

// Box mode is not saved, so a station restored as bought goes straight to its unlocked look even
// if its box was never opened.
void StationPlace::ApplyLooks()
{
    SetShown(_locked, !_isBought);
    SetShown(_unlocked, _isBought);
    // The zone decides accessibility before the bought flag is restored; re-apply the rule now.
    ShowLockedImage(!_isBought && !_isAccessible);
}

void StationPlace::ShowLockedImage(bool shown)
{
    SetShown(_lockedImage, shown);
    SetShown(_lockedImageObject, shown);
}

// Takes the level as an argument so that UpdateData can compute for a level not yet stored. A
// level revenue of 10 with a multiplier of 4 gives 40.
double StationPlace::CalculateCurrentRevenue(int level) const
{
    if (!_stationData)
        return 0;
    return _stationData->StationBalanceData().LevelRevenue(level) * static_cast<double>(_revenueMultiplier);
}

double StationPlace::CalculateCurrentUpgradePrice(int level) const
{
    if (!_stationData)
        return 0;
    return _stationData->StationBalanceData().LevelUpgradePrice(level);
}

void StationPlace::UpdateData(int level)
{
    _totalRevenue = CalculateCurrentRevenue(level);
    _upgradePrice = CalculateCurrentUpgradePrice(level);
    // Checked before the level moves on, so reaching the maximum hides the markers only at the
    // next cash change.
    if (Wallets::HasInstance())
        CheckNotification(Wallets::Instance()->CashAmount());
    _currentLevel = level;
    SaveManager::SetStationLevel(SaveId(), _currentLevel);
}

void StationPlace::UpdateActiveStations()
{
    // The stored count may exceed the slots in the scene; a count of 5 with 3 slots touches
    // indices 0 to 2.
    const int count = std::min<int>(_slotCount, static_cast<int>(_stationSlotItem.size()));
    for (int i = 0; i < count; ++i) {
        auto* slot = _stationSlotItem[static_cast<std::size_t>(i)].Get();
        // Slots already unlocked are skipped, so raising the count does not initialize working
        // slots a second time.
        if (!slot || slot->IsUnlocked())
            continue;
        slot->GetGameObject().SetActive(true);
        slot->Initialize(*this);
    }
}

void StationPlace::Buy()
{
    _isBoxMode = true;
    SetShown(_openingBox, true);
    PlayBoxSound(_boxAppearSource);
    SetShown(_locked, false);
    _isBought = true;
    SaveManager::SetStationBought(SaveId());
    // Raised after the flags are set and the purchase is saved, so listeners see a bought station
    // in box mode. The unlocked look waits for OpeningBox.
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationBought(this));
}

void StationPlace::OpeningBox()
{
    _isBoxMode = false;
    SetShown(_openingBox, false);
    SetShown(_unlocked, true);
    PlayBoxSound(_boxOpenSource);
    if (!SaveManager::IsTutorialPassed()) {
        engine::Log::Info("First station bought", this);
        _whenFirstBoxOpened.Invoke();
    }
}

void StationPlace::OnStationTouched() { Touch(false); }

void StationPlace::GoToStationPlace() { Touch(true); }

void StationPlace::Touch(bool showHand)
{
    // Tested before box mode, so an inaccessible station does not open its box either.
    if (!_isAccessible) {
        engine::Log::Warning("Station touched is not accessible", this);
        return;
    }
    // The touch that opens the box is used up by it; StationPressed is raised only from the next
    // touch on.
    if (_isBoxMode) {
        OpeningBox();
        return;
    }
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationPressed(this, showHand));
}

bool StationPlace::IsMaxLevel() const
{
    return _stationData && _currentLevel >= _stationData->MaxLevel();
}

// Cases are tested in order: maximum level, bought, locked look showing, then neither. Each sets
// both markers, so none is left over from an earlier state. Prices compare with >=, so cash of
// exactly 100 covers a price of 100.
void StationPlace::CheckNotification(double cash)
{
    if (IsMaxLevel()) {
        // No later cash change can bring a marker back at the maximum level, so listening ends.
        // This can run from within OnCashAmountChanged.
        UnsubscribeFromCash();
        SetShown(_lockedNotification, false);
        SetShown(_unlockedNotification, false);
        return;
    }
    if (_isBought) {
        SetShown(_lockedNotification, false);
        SetShown(_unlockedNotification, cash >= _upgradePrice);
        return;
    }
    // Without a locked look in the scene a station that is not bought counts as showing it.
    const bool lockedShown = !_locked || _locked->ActiveSelf();
    if (lockedShown) {
        const bool affordable = cash >= _buyPrice;
        SetShown(_lockedNotification, affordable && _isAccessible);
        SetShown(_unlockedNotification, false);
        if (affordable && _isTutorialStation && !SaveManager::IsTutorialPassed()) {
            // Cleared before the action is invoked, so a cash change caused by a listener cannot
            // raise it a second time.
            _isTutorialStation = false;
            ShowFourthTutorial();
        }
        return;
    }
    SetShown(_lockedNotification, false);
    SetShown(_unlockedNotification, false);
}

void StationPlace::ShowFourthTutorial() { _whenTutorialStationAffordable.Invoke(); }

void StationPlace::OnCashAmountChanged(double amount) { CheckNotification(amount); }

void StationPlace::SetAccessible(bool isAccessible)
{
    _isAccessible = isAccessible;
    ShowLockedImage(!_isBought && !_isAccessible);
}

// Changes only the multiplier; callers follow it with UpdateData, because the cached revenue would
// otherwise keep the old factor.
void StationPlace::RaiseRevenueMultiplier()
{
    _revenueMultiplier = StationData::RaisedRevenueMultiplier(_revenueMultiplier);
}

int StationPlace::NextStarLevel() const
{
    if (!_stationData || _starsAcquired >= _stationData->StarsCount())
        return 0;
    // The next star is never reported at or below the current level. With 25 levels per star and
    // one star, level 30 gives max(31, 50) = 50, while level 60 gives max(61, 50) = 61.
    return std::max(_currentLevel + 1, (_starsAcquired + 1) * _stationData->LevelsPerStar());
}

bool StationPlace::NextLevelEarnsAStar() const
{
    return _stationData && !IsMaxLevel() && _stationData->StarsEarnedAtLevel(_currentLevel + 1) > _starsAcquired;
}

// A preview that changes nothing: the multiplier is raised on a local copy, by the same
// StationData rule that the real grant uses, so the two agree.
double StationPlace::NextLevelRevenue() const
{
    if (!_stationData)
        return 0;
    float multiplier = _revenueMultiplier;
    if (NextLevelEarnsAStar()) {
        // Only the newest star's rewards are granted on the way up.
        const auto& stars = _stationData->StarsData();
        // Star counts start at 1 and the list at 0, so the third star's rewards are at index 2.
        const auto index = static_cast<std::size_t>(_stationData->StarsEarnedAtLevel(_currentLevel + 1) - 1);
        if (index < stars.size())
            for (const auto& reward : stars[index].StarsData())
                if (reward && reward->RewardType() == StarRewardType::x2Revenue)
                    multiplier = StationData::RaisedRevenueMultiplier(multiplier);
    }
    return _stationData->StationBalanceData().LevelRevenue(_currentLevel + 1) * static_cast<double>(multiplier);
}

float StationPlace::NextLevelRecycleTime() const
{
    if (!NextLevelEarnsAStar())
        return RecycleTime();
    // NextLevelEarnsAStar is true only with station data, so the pointer needs no check here. A
    // base of 3 with 0.5 already taken off and 0.5 more to come gives 2.
    return std::max(MinimumRecycleTime,
                    _recycleTime - _recycleTimeReduction - _stationData->StationBalanceData().RecycleTimeReduce());
}

void StationPlace::UpdateStars(int currentStars)
{
    // An equal or lower count is ignored, so repeated calls for the same star do not pay its
    // rewards again.
    if (_starsAcquired >= currentStars)
        return;
    _starsAcquired = currentStars;
    SaveManager::SetAcquiredStars(SaveId(), _starsAcquired);
    if (!_stationData)
        return;
    _recycleTimeReduction += _stationData->StationBalanceData().RecycleTimeReduce();

    const auto& stars = _stationData->StarsData();
    const auto index = static_cast<std::size_t>(_starsAcquired - 1);
    if (index >= stars.size())
        return;
    for (const auto& reward : stars[index].StarsData()) {
        if (!reward)
            continue;
        switch (reward->RewardType()) {
        case StarRewardType::Gem:
            if (Wallets::HasInstance())
                Wallets::Instance()->AddGems(reward->RewardCount());
            break;
        case StarRewardType::StationSlot:
            SetSlotCount(SlotCount() + reward->RewardCount());
            break;
        case StarRewardType::x2Revenue:
            RaiseRevenueMultiplier();
            // Same level, but the cached revenue has to pick up the raised multiplier.
            UpdateData(_currentLevel);
            break;
        default:
            break;
        }
    }
}

// Gems and slots are left out on purpose of restoring: gems were paid when the star was earned,
// and the slot count has its own saved value. Two x2 rewards take the multiplier from 1 to 2 to 4.
void StationPlace::UpdateStarsRevenue()
{
    if (!_stationData)
        return;
    const auto& stars = _stationData->StarsData();
    // Clamping at 0 before the cast keeps a negative count from turning into a huge unsigned one;
    // the list size caps the other end, so 5 stars with 3 entries apply 3.
    const auto earned = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, _starsAcquired)), stars.size());
    const float reduce = _stationData->StationBalanceData().RecycleTimeReduce();
    for (std::size_t i = 0; i < earned; ++i) {
        _recycleTimeReduction += reduce;
        for (const auto& reward : stars[i].StarsData()) {
            if (reward && reward->RewardType() == StarRewardType::x2Revenue) {
                RaiseRevenueMultiplier();
                UpdateData(_currentLevel);
            }
        }
    }
}

bool StationPlace::IsOwnFraction(const FractionConfig* fraction) const
{
    const FractionConfig* own = Config();
    return own && fraction && kit::UniqueDataAsset::AreEqual(own, fraction);
}

void StationPlace::OnProblemAppear(const LocationProblemAppear& e)
{
    Location* location = e.Location.Get();
    // The bought flag alone decides, so problems are taken on while the gift box is still closed.
    if (!location || !_isBought || !IsOwnFraction(location->FractionConfig()))
        return;
    // The first available slot in list order gets the problem; it is queued only when no slot can
    // take it.
    for (const auto& slot : _stationSlotItem) {
        if (slot && slot->IsAvailable()) {
            slot->Assign(*location);
            return;
        }
    }
    _awaitingLocations.emplace_back(location);
}

// Affects only the waiting queue; a location already assigned to a slot is not touched here.
void StationPlace::OnProblemDisappear(const LocationProblemDisappear& e)
{
    if (!_isBought || !IsOwnFraction(e.FractionConfig))
        return;
    auto found = std::find(_awaitingLocations.begin(), _awaitingLocations.end(), e.Location);
    if (found != _awaitingLocations.end())
        _awaitingLocations.erase(found);
}

Location* StationPlace::TryGetAwaitingLocation()
{
    for (auto it = _awaitingLocations.begin(); it != _awaitingLocations.end(); ++it) {
        Location* location = it->Get();
        if (location && location->IsAwaiting() && IsOwnFraction(location->FractionConfig())) {
            // Erasing invalidates the iterator, so the loop must end here. Removal before the
            // return keeps the location from being handed out twice.
            _awaitingLocations.erase(it);
            return location;
        }
    }
    return nullptr;
}

// Goes through the whole list rather than the first SlotCount entries, so slots that open later
// are reached too.
void StationPlace::AddSpeedMultiplier(float value)
{
    for (const auto& slot : _stationSlotItem)
        if (slot)
            slot->AddSpeedMultiplier(value);
}

void StationPlace::AddLoadingTimeReductionFactor(float value)
{
    for (const auto& slot : _stationSlotItem)
        if (slot)
            slot->AddLoadingTimeReductionFactor(value);
}

void StationPlace::MuteAudio()
{
    // Nothing in this class clears the flag, so PlayBoxSound stays silent from here on.
    _isAudioMuted = true;
    for (const auto* source : {&_boxOpenSource, &_boxAppearSource})
        if (auto* playing = source->Get())
            playing->Stop();
}

void StationPlace::PlayBoxSound(const engine::Ref<engine::AudioSource>& source)
{
    if (auto* sound = source.Get(); sound && !_isAudioMuted)
        sound->Play();
}

void StationPlace::OnEnable()
{
    // The flag prevents a double subscription. If no wallet exists yet, the station stays
    // unsubscribed until it is next enabled.
    if (Wallets::HasInstance() && !_isListeningToCash) {
        Wallets::Instance()->SubscribeCash(*this);
        _isListeningToCash = true;
    }
    auto* bus = kit::EventManager::Instance();
    bus->AddListener<LocationProblemAppear>({this, &StationPlace::OnProblemAppear});
    bus->AddListener<LocationProblemDisappear>({this, &StationPlace::OnProblemDisappear});
}

void StationPlace::OnDisable()
{
    UnsubscribeFromCash();
    // These delegates must name the same object and methods as in OnEnable to match. The IfAlive
    // form avoids relying on the event manager during shutdown.
    kit::EventManager::RemoveListenerIfAlive<LocationProblemAppear>({this, &StationPlace::OnProblemAppear});
    kit::EventManager::RemoveListenerIfAlive<LocationProblemDisappear>({this, &StationPlace::OnProblemDisappear});
}

void StationPlace::UnsubscribeFromCash()
{
    // Both OnDisable and the maximum-level case call this, in either order, so a repeated call
    // does nothing.
    if (!_isListeningToCash)
        return;
    _isListeningToCash = false;
    if (Wallets::HasInstance())
        Wallets::Instance()->UnsubscribeCash(*this);
}

} // namespace civic::game
