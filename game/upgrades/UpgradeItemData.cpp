/*
 * Takes over an upgrade's texts and asks the save store on every IsPurchased call, keeping no copy
 * that could go stale.
 */
#include "game/upgrades/UpgradeItemData.hpp"

#include "game/save/SaveManager.hpp"

namespace civic::game {

UpgradeItemData::UpgradeItemData(kit::GUID guid, Texts texts)
    : UniqueDataAsset(std::move(guid)), _name(std::move(texts.Name)), _icon(std::move(texts.Icon)),
      _description(std::move(texts.Description))
{
}

bool UpgradeItemData::IsPurchased() const { return SaveManager::IsUpgradeItemPurchased(*this); }

} // namespace civic::game
