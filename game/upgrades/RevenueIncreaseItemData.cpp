#include "game/upgrades/RevenueIncreaseItemData.hpp"

#include "game/flow/GameplayManager.hpp"

namespace civic::game {

RevenueIncreaseItemData::RevenueIncreaseItemData(kit::GUID guid, Texts texts, float revenueMultiplier)
    : UpgradeItemData(std::move(guid), std::move(texts)), _revenueMultiplier(revenueMultiplier)
{
}

void RevenueIncreaseItemData::Apply() const
{
    if (GameplayManager::HasInstance())
        GameplayManager::Instance()->AddRevenueMultiplier(_revenueMultiplier);
}

} // namespace civic::game
