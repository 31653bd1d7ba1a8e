#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "game/economy/IHasGoldDependency.hpp"

namespace civic::engine {
class Button;
class Image;
class SkeletonAnimation;
class Text;
} // namespace civic::engine

namespace civic::game {

class PlayBuyButtonSound;

class UpgradeItem;

/// One card of the upgrades shop: the offer's icon, name, description and price, and a buy button
/// that is live exactly while cash covers the price (its art shows skin "food" then, "warrior"
/// otherwise). A click buys once: the offer is bought and applied, the shop hears of it, a cash burst
/// plays over the button and the card destroys itself when the button's press animation ends.
///
/// From Initialize until it is destroyed the card listens to cash.
class UpgradeItemUI : public engine::Component, public IHasGoldDependency {
public:
    static constexpr const char* AvailableSkinName = "food";
    static constexpr const char* UnavailableSkinName = "warrior";
    static constexpr const char* PressAnimationName = "press";
    static constexpr const char* CashExplosionPoolName = "CashExplosionAnimationOverlay";
    /// The card's life after a purchase when the art has no press animation.
    static constexpr float DefaultPressDuration = 0.1f;

    using BuyHandler = engine::Delegate<void(UpgradeItem*)>;

    // Scene data of the template.
    engine::Image* Icon() const { return _icon.Get(); }
    void SetIcon(engine::Ref<engine::Image> icon) { _icon = std::move(icon); }
    engine::Text* Name() const { return _name.Get(); }
    void SetName(engine::Ref<engine::Text> name) { _name = std::move(name); }
    engine::Text* Description() const { return _description.Get(); }
    void SetDescription(engine::Ref<engine::Text> description) { _description = std::move(description); }
    engine::Text* PriceText() const { return _priceText.Get(); }
    void SetPriceText(engine::Ref<engine::Text> priceText) { _priceText = std::move(priceText); }
    engine::Button* UpgradeButton() const { return _upgradeButton.Get(); }
    void SetUpgradeButton(engine::Ref<engine::Button> button) { _upgradeButton = std::move(button); }
    engine::SkeletonAnimation* ButtonArt() const { return _buttonArt.Get(); }
    void SetButtonArt(engine::Ref<engine::SkeletonAnimation> art) { _buttonArt = std::move(art); }
    /// The buy sound; optional. It sits off the button's object, so that it plays once per purchase
    /// from the buy handler rather than from a click listener of its own.
    PlayBuyButtonSound* BuySound() const { return _playBuyButtonSound.Get(); }
    void SetBuySound(engine::Ref<PlayBuyButtonSound> sound) { _playBuyButtonSound = std::move(sound); }

    /// The offer shown; it must outlive the card (offers live as long as their catalogue).
    game::UpgradeItem* UpgradeItem() const { return _upgradeItem; }
    /// The buy has been handled; later clicks do nothing.
    bool IsClicked() const { return _isClicked; }

    /// Shows the offer and starts listening to cash, applying the current amount at once.
    void Initialize(game::UpgradeItem* upgradeItem);
    /// Affordable (amount ≥ price): skin "food" and a live button; otherwise skin "warrior" and a
    /// dead one.
    void OnCashAmountChanged(double amount) override;
    /// Replaces every click listener of the buy button by this card's buy, which ends by handing the
    /// offer to `onUpgradeItemBuy`.
    void AddButtonEvent(BuyHandler onUpgradeItemBuy);

    /// The buy (what a click does): once per card, and only for an offer that is set.
    void OnUpgradeButtonClicked();

protected:
    void OnDestroy() override;

private:
    void SubscribeToCash();
    void UnsubscribeFromCash();
    void SpawnCashExplosion();
    engine::Task<> DestroyAfter(float seconds);

    game::UpgradeItem* _upgradeItem = nullptr;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::SkeletonAnimation> _buttonArt;
    engine::Ref<PlayBuyButtonSound> _playBuyButtonSound;
    bool _isClicked = false;
    bool _isListeningToCash = false;
    BuyHandler _onUpgradeItemBuy;
};

} // namespace civic::game
