/*
 * Shows one card and sells its next level. UpdateData fills the labels, then stores the price and
 * the card, which RefreshButton compares with the gems. A tap runs Upgrade, which passes the new
 * card back through UpdateData, and gem changes heard between OnEnable and OnDisable refresh just
 * the button.
 */
#include "game/rewards/UIVaultItem.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/AbilityDescriptionConfig.hpp"
#include "game/cards/CardActions.hpp"
#include "game/cards/CardConfig.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/economy/Wallets.hpp"

#include <cmath>
#include <limits>

namespace civic::game {

void UIVaultItem::SetElements(Elements elements)
{
    _elements = std::move(elements);
    // Adds a handler without removing an earlier one, hence the rule to set the elements once.
    if (_elements.UpgradeButton)
        _elements.UpgradeButton->OnClick().Add(engine::Delegate<void()>(this, &UIVaultItem::Upgrade));
}

int UIVaultItem::ShownValue(const CardHolder& holder, int level)
{
    if (!holder.Config)
        return 0;
    // Rounds towards positive infinity: 2.1 shows as 3 and -2.1 as -2.
    const double value = std::ceil(static_cast<double>(holder.Config->AbilityValue(level)));
    // NaN is not below zero, so it ends up at the int maximum together with positive infinity.
    if (!std::isfinite(value))
        return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    // Converting a double outside the range of int is undefined behaviour, so both ends are cut
    // off before the cast.
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void UIVaultItem::UpdateData(const CardHolder& holder)
{
    // Level 0 means locked; such a card still gets its values for levels 0 and 1 below.
    const bool unlocked = holder.Level > 0;
    if (_elements.LevelLabel)
        _elements.LevelLabel->SetText(std::to_string(holder.Level));
    if (_elements.IconImage && holder.Config)
        _elements.IconImage->SetSprite(holder.Config->Icon());
    if (_elements.Background)
        _elements.Background->SetSprite(unlocked ? _elements.UnlockedBackground : _elements.LockedBackground);
    if (_elements.UnlockesState)
        _elements.UnlockesState->SetActive(unlocked);

    const AbilitiesName ability = holder.Config ? holder.Config->Ability().Ability : AbilitiesName::None;
    const int value = ShownValue(holder, holder.Level);
    const int next = ShownValue(holder, holder.Level + 1);
    if (const auto* texts = _elements.AbilityDescriptionConfig.get()) {
        if (_elements.DescriptionLabel)
            _elements.DescriptionLabel->SetText(texts->GetDescriptionFormatString(ability, value));
        if (_elements.CurrentValueLabel)
            _elements.CurrentValueLabel->SetText(texts->GetFormatString(ability, value));
        if (_elements.NextValueLabel)
            _elements.NextValueLabel->SetText(texts->GetFormatString(ability, next));
    }

    // The price and the holder have to be stored before RefreshButton, which reads both members.
    _price = CardActions::NextLevelPrice(holder);
    if (_elements.UpgradePriceLabel)
        _elements.UpgradePriceLabel->SetText(NumberFormatter::StringFormat(_price));
    _cardHolder = holder;
    // Without wallets the card is judged against 0 gems, so a card with a positive price cannot be
    // bought.
    RefreshButton(Wallets::HasInstance() ? Wallets::Instance()->Gems().Amount() : 0);
}

void UIVaultItem::RefreshButton(double gems)
{
    // Gems equal to the price are enough.
    if (_elements.UpgradeButton)
        _elements.UpgradeButton->SetInteractable(_cardHolder && _cardHolder->IsValid() && _price <= gems);
}

void UIVaultItem::Upgrade()
{
    if (!_cardHolder)
        return;
    // The result goes into a separate object because the held card is BuyLevel's input. When the
    // purchase fails, the shown card and price stay as they are.
    CardHolder upgraded;
    if (CardActions::BuyLevel(*_cardHolder, &upgraded))
        UpdateData(upgraded);
}

void UIVaultItem::OnEnable()
{
    // The flag prevents a second subscription. If the wallets do not exist yet it stays false, and
    // the next enable tries again.
    if (!_listening && Wallets::HasInstance()) {
        Wallets::Instance()->GemsChanged().Add(engine::Delegate<void(double)>(this, &UIVaultItem::OnGemsChanged));
        _listening = true;
    }
}

void UIVaultItem::OnDisable()
{
    // The delegate names the same object and method as the one added in OnEnable, so that it
    // matches that subscription.
    if (_listening && Wallets::HasInstance())
        Wallets::Instance()->GemsChanged().Remove(engine::Delegate<void(double)>(this, &UIVaultItem::OnGemsChanged));
    _listening = false;
}

void UIVaultItem::OnGemsChanged(double amount)
{
    if (_cardHolder && _cardHolder->IsValid())
        RefreshButton(amount);
}

} // namespace civic::game
