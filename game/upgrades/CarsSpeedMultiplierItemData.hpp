#pragma once

#include "game/upgrades/UpgradeItemData.hpp"

#include <memory>

namespace civic::game {

class FractionConfig;

/// Faster cars for the station(s) of one fraction with one station index: every slot of each such
/// station adds SpeedMultiplier to its speed multiplier (which starts at 1), and so does the slot's
/// car. Other stations are untouched.
class CarsSpeedMultiplierItemData : public UpgradeItemData {
public:
    CarsSpeedMultiplierItemData(kit::GUID guid, Texts texts, std::shared_ptr<const game::FractionConfig> fractionConfig,
                                float speedMultiplier, int stationIndex);

    const game::FractionConfig* FractionConfig() const { return _fractionConfig.get(); }
    float SpeedMultiplier() const { return _speedMultiplier; }
    int StationIndex() const { return _stationIndex; }

    void Apply(IUpgradeTarget& target) const override;

private:
    std::shared_ptr<const game::FractionConfig> _fractionConfig;
    float _speedMultiplier;
    int _stationIndex;
};

} // namespace civic::game
