#include "game/upgrades/ProblemSolvingTimeItemData.hpp"

#include "game/flow/GameplayManager.hpp"

namespace civic::game {

ProblemSolvingTimeItemData::ProblemSolvingTimeItemData(kit::GUID guid, Texts texts, float loadingTimeReduction)
    : UpgradeItemData(std::move(guid), std::move(texts)), _loadingTimeReduction(loadingTimeReduction)
{
}

void ProblemSolvingTimeItemData::Apply() const
{
    if (GameplayManager::HasInstance())
        GameplayManager::Instance()->AddUpgradeLoadingTimeReductionFactor(_loadingTimeReduction);
}

} // namespace civic::game
