#include "game/upgrades/UpgradeItem.hpp"

#include "game/economy/NumberFormatter.hpp"
#include "game/flow/GameplayManager.hpp"
#include "game/flow/SaveManager.hpp"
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

void UpgradeItem::PurchaseAndApply() const
{
    if (!_upgradeItemData)
        return;
    SaveManager::SaveUpgradeItem(*_upgradeItemData);
    if (GameplayManager::HasInstance())
        GameplayManager::Instance()->SubtractMoney(_price);
    _upgradeItemData->Apply();
}

void UpgradeItem::Apply() const
{
    if (_upgradeItemData)
        _upgradeItemData->Apply();
}

} // namespace civic::game
