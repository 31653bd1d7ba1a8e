/*
 * Upgrade item that hands its fraction config, speed amount and station index to an
 * IUpgradeTarget, and leaves finding the matching stations to it.
 */
#include "game/upgrades/CarsSpeedMultiplierItemData.hpp"

#include "game/cards/FractionConfig.hpp"
#include "game/upgrades/IUpgradeTarget.hpp"

namespace civic::game {

CarsSpeedMultiplierItemData::CarsSpeedMultiplierItemData(kit::GUID guid, Texts texts,
                                                         std::shared_ptr<const game::FractionConfig> fractionConfig,
                                                         float speedMultiplier, int stationIndex)
    : UpgradeItemData(std::move(guid), std::move(texts)), _fractionConfig(std::move(fractionConfig)),
      _speedMultiplier(speedMultiplier), _stationIndex(stationIndex)
{
}

void CarsSpeedMultiplierItemData::Apply(IUpgradeTarget& target) const
{
    // The target gets a raw pointer; this item's shared_ptr keeps the config alive during the
    // call.
    target.AddUpgradeSpeedMultiplier(_fractionConfig.get(), _speedMultiplier, _stationIndex);
}

} // namespace civic::game
