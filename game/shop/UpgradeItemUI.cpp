/*
 * Fills a shop card from an offer, keeps its buy button in step with the cash amount and carries
 * out the purchase. Initialize sets the offer and makes the first affordability check;
 * AddButtonEvent connects the click. Once the city accepts the purchase, the shop's handler runs,
 * the effects play and a coroutine destroys the card. Destruction drops the cash subscription and
 * the click listeners, since both point back at this card.
 */
#include "game/shop/UpgradeItemUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/city/City.hpp"
#include "game/economy/Wallets.hpp"
#include "game/media/PlayBuyButtonSound.hpp"
#include "game/widgets/SkeletonArt.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/upgrades/UpgradeItemData.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"

namespace civic::game {

void UpgradeItemUI::Initialize(game::UpgradeItem* upgradeItem)
{
    _upgradeItem = upgradeItem;
    const UpgradeItemData* data = upgradeItem ? upgradeItem->UpgradeItemData() : nullptr;
    if (auto* icon = _icon.Get())
        icon->SetSprite(data ? data->Icon() : std::string());
    if (auto* name = _name.Get())
        name->SetText(data ? data->Name() : std::string());
    if (auto* description = _description.Get())
        description->SetText(data ? data->Description() : std::string());
    if (auto* price = _priceText.Get())
        price->SetText(upgradeItem ? NumberFormatter::StringFormat(upgradeItem->Price()) : std::string());
    // The offer has to be set by now, because the cash check reads its price. With no wallets the
    // amount counts as 0, so only an offer priced at 0 or less is live.
    SubscribeToCash();
    OnCashAmountChanged(Wallets::HasInstance() ? Wallets::Instance()->CashAmount() : 0.0);
}

void UpgradeItemUI::OnCashAmountChanged(double amount)
{
    // A price of 250 is met by exactly 250 but not by 249. A card without an offer is never
    // affordable.
    const bool affordable = _upgradeItem && amount >= _upgradeItem->Price();
    if (auto* art = _buttonArt.Get())
        SetArtSkin(*art, affordable ? AvailableSkinName : UnavailableSkinName, this);
    if (auto* button = _upgradeButton.Get())
        button->SetInteractable(affordable);
}

void UpgradeItemUI::AddButtonEvent(BuyHandler onUpgradeItemBuy)
{
    _onUpgradeItemBuy = std::move(onUpgradeItemBuy);
    if (auto* button = _upgradeButton.Get()) {
        // Without the clear, a second call would leave two listeners on the button.
        button->OnClick().Clear();
        button->OnClick().Add(engine::Delegate<void()>(this, &UpgradeItemUI::OnUpgradeButtonClicked));
    }
}

void UpgradeItemUI::OnUpgradeButtonClicked()
{
    if (_isClicked || !_upgradeItem)
        return;
    _isClicked = true;
    engine::Log::Info("OnUpgradeItemBuy", this);
    if (auto* sound = _playBuyButtonSound.Get())
        sound->PlaySound();
    if (!City::HasInstance() || !City::Instance()->BuyUpgrade(*_upgradeItem))
        return;
    if (_onUpgradeItemBuy)
        _onUpgradeItemBuy(_upgradeItem);
    SpawnCashExplosion();

    float pressLength = DefaultPressDuration;
    if (auto* art = _buttonArt.Get()) {
        pressLength = ArtAnimationLength(*art, PressAnimationName, DefaultPressDuration);
        PlayArtAnimation(*art, PressAnimationName, false);
    }
    // The wait runs as a coroutine so that the press animation can be seen; destroying the card
    // here would cut it off.
    StartCoroutine(DestroyAfter(pressLength));
}

engine::Task<> UpgradeItemUI::DestroyAfter(float seconds)
{
    co_await engine::Seconds(seconds);
    App().Destroy(&GetGameObject());
}

void UpgradeItemUI::SpawnCashExplosion()
{
    if (!kit::ObjectsPoolManager::HasInstance())
        return;
    const engine::Vec3 position = _upgradeButton ? _upgradeButton->GetTransform().Position() : GetTransform().Position();
    // A pool hands out used objects again, so the scale is put back to 1 whatever an earlier use
    // left.
    if (engine::GameObject* effect = kit::ObjectsPoolManager::Instance()->GetObjectFromPool(CashExplosionPoolName, position))
        effect->GetTransform().SetLocalScale({1, 1, 1});
}

void UpgradeItemUI::SubscribeToCash()
{
    // The flag keeps the card subscribed at most once, even if Initialize is called again, and
    // tells UnsubscribeFromCash whether there is anything to undo.
    if (_isListeningToCash || !Wallets::HasInstance())
        return;
    Wallets::Instance()->SubscribeCash(*this);
    _isListeningToCash = true;
}

void UpgradeItemUI::UnsubscribeFromCash()
{
    if (!_isListeningToCash)
        return;
    _isListeningToCash = false;
    if (Wallets::HasInstance())
        Wallets::Instance()->UnsubscribeCash(*this);
}

void UpgradeItemUI::OnDestroy()
{
    UnsubscribeFromCash();
    if (auto* button = _upgradeButton.Get())
        button->OnClick().Clear();
}

} // namespace civic::game
