/*
 * Ties a shared upgrade asset to a price and a zone, and carries out its purchase. A purchase
 * saves the bought flag, pays and then runs the asset's effect, while Apply runs the effect alone,
 * so replaying a bought upgrade costs nothing.
 */
#include "game/upgrades/UpgradeItem.hpp"

#include "game/economy/NumberFormatter.hpp"
#include "game/economy/Wallets.hpp"
#include "game/save/SaveManager.hpp"
#include "game/upgrades/UpgradeItemData.hpp"

namespace civic::game {

UpgradeItem::UpgradeItem(std::shared_ptr<const game::UpgradeItemData> upgradeItemData, double price)
    : _upgradeItemData(std::move(upgradeItemData)), _price(price)
{
}

UpgradeItem::UpgradeItem(std::shared_ptr<const game::UpgradeItemData> upgradeItemData, std::string zone, double price)
    : _upgradeItemData(std::move(upgradeItemData)), _zone(std::move(zone)), _price(price)
{
    RefreshPriceTransformed();
}

void UpgradeItem::RefreshPriceTransformed() { _priceTransformed = NumberFormatter::StringFormat(_price); }

void UpgradeItem::SetUpgradeItemData(std::shared_ptr<const game::UpgradeItemData> upgradeItemData)
{
    _upgradeItemData = std::move(upgradeItemData);
}

void UpgradeItem::PurchaseAndApply(IUpgradeTarget& target) const
{
    if (!_upgradeItemData)
        return;
    // The flag is stored first, so IsPurchased is asked of a store that has already been told by
    // the time the effect runs. Without wallets the upgrade is still marked as bought and applied.
    SaveManager::SaveUpgradeItem(*_upgradeItemData);
    if (Wallets::HasInstance())
        Wallets::Instance()->SubtractMoney(_price);
    _upgradeItemData->Apply(target);
}

void UpgradeItem::Apply(IUpgradeTarget& target) const
{
    if (_upgradeItemData)
        _upgradeItemData->Apply(target);
}

} // namespace civic::game
