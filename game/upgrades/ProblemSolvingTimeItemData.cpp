/*
 * Upgrade item that hands its stored loading time amount to the target when applied.
 */
#include "game/upgrades/ProblemSolvingTimeItemData.hpp"

#include "game/upgrades/IUpgradeTarget.hpp"

namespace civic::game {

ProblemSolvingTimeItemData::ProblemSolvingTimeItemData(kit::GUID guid, Texts texts, float loadingTimeReduction)
    : UpgradeItemData(std::move(guid), std::move(texts)), _loadingTimeReduction(loadingTimeReduction)
{
}

void ProblemSolvingTimeItemData::Apply(IUpgradeTarget& target) const
{
    // Nothing here records the call, so applying the item twice passes the amount twice.
    target.AddUpgradeLoadingTimeReductionFactor(_loadingTimeReduction);
}

} // namespace civic::game
