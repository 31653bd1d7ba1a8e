#pragma once

#include "game/upgrades/UpgradeItemData.hpp"

namespace civic::game {

/// More revenue: the gameplay manager's revenue multiplier (which starts at 1) grows by
/// RevenueMultiplier, and every amount paid through AddMoney afterwards is multiplied by it.
class RevenueIncreaseItemData : public UpgradeItemData {
public:
    RevenueIncreaseItemData(kit::GUID guid, Texts texts, float revenueMultiplier);

    float RevenueMultiplier() const { return _revenueMultiplier; }

    void Apply(IUpgradeTarget& target) const override;

private:
    float _revenueMultiplier;
};

} // namespace civic::game
