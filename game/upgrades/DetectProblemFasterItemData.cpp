/*
 * Upgrade item that passes one stored amount to the target when applied.
 */
#include "game/upgrades/DetectProblemFasterItemData.hpp"

#include "game/upgrades/IUpgradeTarget.hpp"

namespace civic::game {

DetectProblemFasterItemData::DetectProblemFasterItemData(kit::GUID guid, Texts texts, float detectReduction)
    : UpgradeItemData(std::move(guid), std::move(texts)), _detectReduction(detectReduction)
{
}

void DetectProblemFasterItemData::Apply(IUpgradeTarget& target) const
{
    // A reduction of 0.25 raises a factor of 1 to 1.25, so a 10 s interval becomes 8 s.
    target.AddUpgradeDetectReductionFactor(_detectReduction);
}

} // namespace civic::game
