/*
 * Takes an area from locked to offered to bought. Initialize either hides a bought placement or
 * starts listening for stations reaching their maximum level, and each such event runs Refresh,
 * which picks the look and, once offered, subscribes to the cash. Cash changes then only switch
 * the button between pressable and not. TryBuy makes the checks and hands over to Buy, which
 * stores and pays for the purchase at once and leaves the banner, the camera move and the hiding
 * to a coroutine. The bought state is read from the save each time, not kept in a field.
 */
#include "game/city/UnlockAreaPlacement.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/economy/Wallets.hpp"
#include "game/save/SaveManager.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/AreaPlacementUnlockData.hpp"
#include "game/city/UnlockAreaUI.hpp"
#include "game/city/UnlockAreas.hpp"
#include "kit/EventManager.hpp"

namespace civic::game {
namespace {
using StationMaxUpgradedHandler = kit::EventDelegate<kit::GameEvents::StationMaxUpgraded>;
} // namespace

bool UnlockAreaPlacement::IsBought() const
{
    return _areaPlacementUnlockData && SaveManager::IsAreaBought(*_areaPlacementUnlockData);
}

bool UnlockAreaPlacement::IsBuyable() const
{
    // Cash is not compared here: the interactable flag already carries that result, as last set by
    // ShowOffered or OnCashAmountChanged.
    auto* button = _button.Get();
    return button && button->GetGameObject().ActiveInHierarchy() && button->Button()
        && button->Button()->IsInteractable();
}

double UnlockAreaPlacement::Cost() const { return _areaPlacementUnlockData ? _areaPlacementUnlockData->Cost() : 0; }

double UnlockAreaPlacement::CurrentCash() const
{
    // A missing wallet counts as no cash, so only an area that costs nothing would leave the
    // button pressable.
    return Wallets::HasInstance() ? Wallets::Instance()->CashAmount() : 0.0;
}

void UnlockAreaPlacement::Initialize(UnlockAreas& unlockAreas)
{
    _unlockAreaUI = unlockAreas.UnlockAreaUI();
    _worldMapCameraController = unlockAreas.WorldMapCameraController();
    _worldMapCameraPinchZoom = unlockAreas.WorldMapCameraPinchZoom();
    if (auto* text = _costText.Get())
        text->SetText(NumberFormatter::StringFormat(Cost()));
    // Returning before the listener is added leaves a bought placement without any subscription.
    if (IsBought()) {
        GetGameObject().SetActive(false);
        return;
    }
    kit::EventManager::Instance()->AddListener(StationMaxUpgradedHandler(this, &UnlockAreaPlacement::OnStationMaxUpgraded));
    Refresh();
}

bool UnlockAreaPlacement::IsAllRequiredStationPlacesAreMaxUpgraded() const
{
    for (const auto& required : _requiredStationPlaces)
        if (const StationPlace* station = required.Get(); station && !station->IsMaxLevel())
            return false;
    return true;
}

void UnlockAreaPlacement::Refresh()
{
    // The state is worked out from all required stations and not from the event that led here, so
    // repeated calls give the same result.
    if (IsAllRequiredStationPlacesAreMaxUpgraded()) {
        ShowOffered();
        SubscribeToCash();
    } else {
        // Once offered, the placement keeps listening to the cash even while locked again; the
        // listener only acts on a shown button.
        ShowLocked();
    }
}

std::string UnlockAreaPlacement::MissingRequirementsText() const
{
    std::string names;
    for (const auto& required : _requiredStationPlaces) {
        const game::StationPlace* station = required.Get();
        // This skips the same stations as IsAllRequiredStationPlacesAreMaxUpgraded, so the text is
        // empty exactly when the area is offered.
        if (!station || station->IsMaxLevel())
            continue;
        const FractionConfig* fraction = station->Config();
        std::string name = fraction ? fraction->Name() : station->GetGameObject().Name();
        // Index 1 is left out: two unfinished stations of one fraction read "Max level: Recycling,
        // Recycling 2".
        if (const auto* data = station->StationData(); data && data->StationIndex() > 1)
            name += " " + std::to_string(data->StationIndex());
        names += (names.empty() ? "" : ", ") + name;
    }
    return names.empty() ? std::string() : std::string(MissingRequirementsPrefix) + names;
}

void UnlockAreaPlacement::ShowOffered()
{
    if (auto* panel = _requirementPanel.Get())
        panel->SetActive(false);
    if (auto* marker = _spriteRenderer.Get(); marker && _areaPlacementUnlockData)
        marker->SetSprite(_areaPlacementUnlockData->UnlockedIcon());
    if (auto* button = _button.Get()) {
        button->GetGameObject().SetActive(true);
        // The cash has to be read afresh here, because OnCashAmountChanged ignores changes while
        // the button is hidden.
        button->SetInteractable(CurrentCash() >= Cost());
    }
}

void UnlockAreaPlacement::ShowLocked()
{
    if (auto* requirement = _requirementText.Get())
        requirement->SetText(MissingRequirementsText());
    if (auto* panel = _requirementPanel.Get())
        panel->SetActive(true);
    if (auto* marker = _spriteRenderer.Get(); marker && _areaPlacementUnlockData)
        marker->SetSprite(_areaPlacementUnlockData->LockedIcon());
    if (auto* button = _button.Get())
        button->GetGameObject().SetActive(false);
}

void UnlockAreaPlacement::SubscribeToCash()
{
    // Without a wallet the flag stays false, so a later Refresh can still subscribe.
    if (_isSubscribed || !Wallets::HasInstance())
        return;
    Wallets::Instance()->SubscribeCash(*this);
    _isSubscribed = true;
}

void UnlockAreaPlacement::UnsubscribeFromCash()
{
    if (!_isSubscribed)
        return;
    _isSubscribed = false;
    if (Wallets::HasInstance())
        Wallets::Instance()->UnsubscribeCash(*this);
}

void UnlockAreaPlacement::OnStationMaxUpgraded(const kit::GameEvents::StationMaxUpgraded& /*e*/) { Refresh(); }

void UnlockAreaPlacement::OnCashAmountChanged(double amount)
{
    auto* button = _button.Get();
    if (button && button->GetGameObject().ActiveInHierarchy())
        button->SetInteractable(amount >= Cost());
}

ActionResult UnlockAreaPlacement::TryBuy()
{
    // The order of the checks decides which reason the caller gets: a bought area reports
    // AlreadyBought whatever its stations or the cash say.
    if (!_areaPlacementUnlockData || !Wallets::HasInstance())
        return ActionResult::Refused(ActionRefusal::Unavailable);
    if (IsBought())
        return ActionResult::Refused(ActionRefusal::AlreadyBought);
    if (!IsAllRequiredStationPlacesAreMaxUpgraded())
        return ActionResult::Refused(ActionRefusal::NotOffered);
    // Cash equal to the price is enough: with a price of 500, 500 buys the area and 499 is
    // refused. The same value is returned as the amount spent.
    const double cost = Cost();
    if (CurrentCash() < cost)
        return ActionResult::Refused(ActionRefusal::NotEnoughCash);
    Buy();
    return ActionResult::Succeeded(cost);
}

void UnlockAreaPlacement::Buy()
{
    if (!_areaPlacementUnlockData) {
        engine::Log::Error("Area placement '" + GetGameObject().Name() + "' has no area data to buy", this);
        return;
    }
    // A second press (or call) while the banner plays would charge the price again.
    if (IsBought())
        return;
    // Both subscriptions end before the money is spent and the event raised, so neither can call
    // back into this placement during the purchase.
    UnsubscribeFromCash();
    kit::EventManager::RemoveListenerIfAlive(StationMaxUpgradedHandler(this, &UnlockAreaPlacement::OnStationMaxUpgraded));
    if (auto* button = _button.Get())
        button->GetGameObject().SetActive(false);

    // The purchase is stored before AreaUnlocked goes out, so listeners that ask IsBought in
    // response already get true. It also makes a second call return early.
    SaveManager::SetAreaBought(*_areaPlacementUnlockData);
    if (Wallets::HasInstance())
        Wallets::Instance()->SubtractMoney(Cost());
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::AreaUnlocked(_areaPlacementUnlockData.get()));
    // The purchase is complete at this point; an inactive placement only misses the banner and the
    // camera move.
    if (GetGameObject().ActiveInHierarchy())
        StartCoroutine(OpeningSequence());
}

engine::Task<> UnlockAreaPlacement::OpeningSequence()
{
    float bannerLength = 0;
    if (auto* banner = _unlockAreaUI.Get())
        bannerLength = banner->PlayAnimation(BannerFadeDuration);
    // The banner starts its animation only after fading in, so the wait adds both times: a 2
    // second animation gives 2.25 seconds. Without a banner only the 0.25 seconds remain.
    co_await engine::Seconds(bannerLength + BannerFadeDuration);
    // The references are resolved after the wait, since either object may have gone in the
    // meantime.
    auto* camera = _worldMapCameraPinchZoom.Get();
    auto* station = _stationPlaceToGo.Get();
    if (camera && station)
        camera->LookAtPositionSmooth(station->GetTransform().Position(), CameraMoveDuration, engine::Ease::Linear);
    // The camera move is started but not awaited, so the placement disappears while the camera is
    // still travelling.
    GetGameObject().SetActive(false);
}

void UnlockAreaPlacement::OnDisable()
{
    // After a purchase the listener is already gone and this removes nothing. The cash
    // subscription outlasts disabling and ends in OnDestroy.
    kit::EventManager::RemoveListenerIfAlive(StationMaxUpgradedHandler(this, &UnlockAreaPlacement::OnStationMaxUpgraded));
}

// The wallet was handed this object itself, so the subscription must not outlive it.
void UnlockAreaPlacement::OnDestroy() { UnsubscribeFromCash(); }

} // namespace civic::game
