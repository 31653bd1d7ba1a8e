#include "game/upgrades/DetectProblemFasterItemData.hpp"

#include "game/flow/GameplayManager.hpp"

namespace civic::game {

DetectProblemFasterItemData::DetectProblemFasterItemData(kit::GUID guid, Texts texts, float detectReduction)
    : UpgradeItemData(std::move(guid), std::move(texts)), _detectReduction(detectReduction)
{
}

void DetectProblemFasterItemData::Apply() const
{
    if (GameplayManager::HasInstance())
        GameplayManager::Instance()->AddUpgradeDetectReductionFactor(_detectReduction);
}

} // namespace civic::game
