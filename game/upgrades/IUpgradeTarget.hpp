#pragma once

namespace civic::game {

class FractionConfig;

/// What a bought upgrade changes: the city's stations, loading times and locations, and the revenue
/// multiplier. The city implements it; upgrades only know this face, so the catalogue sits below the
/// zones that hold it.
class IUpgradeTarget {
public:
    virtual ~IUpgradeTarget() = default;
    /// Every station with `fractionConfig` and `stationIndex`.
    virtual void AddUpgradeSpeedMultiplier(const FractionConfig* fractionConfig, float speedMultiplier,
                                           int stationIndex) = 0;
    /// Every zone, locked or not.
    virtual void AddUpgradeLoadingTimeReductionFactor(float loadingEfficiencyFactor) = 0;
    virtual void AddUpgradeDetectReductionFactor(float detectEfficiencyFactor) = 0;
    virtual void AddRevenueMultiplier(float value) = 0;
};

} // namespace civic::game
