/*
 * Stores one revenue multiplier and passes it to the target on each Apply, so callers must apply a
 * bought upgrade just once per start.
 */
#include "game/upgrades/RevenueIncreaseItemData.hpp"

#include "game/upgrades/IUpgradeTarget.hpp"

namespace civic::game {

RevenueIncreaseItemData::RevenueIncreaseItemData(kit::GUID guid, Texts texts, float revenueMultiplier)
    : UpgradeItemData(std::move(guid), std::move(texts)), _revenueMultiplier(revenueMultiplier)
{
}

void RevenueIncreaseItemData::Apply(IUpgradeTarget& target) const
{
    target.AddRevenueMultiplier(_revenueMultiplier);
}

} // namespace civic::game
