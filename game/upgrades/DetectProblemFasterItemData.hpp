#pragma once

#include "game/upgrades/UpgradeItemData.hpp"

namespace civic::game {

/// Problems show up sooner: every location of every zone adds DetectReduction to its detect factor
/// (which starts at 1), and the locations manager divides every interval it draws between two
/// problems by that factor.
class DetectProblemFasterItemData : public UpgradeItemData {
public:
    DetectProblemFasterItemData(kit::GUID guid, Texts texts, float detectReduction);

    float DetectReduction() const { return _detectReduction; }

    void Apply(IUpgradeTarget& target) const override;

private:
    float _detectReduction;
};

} // namespace civic::game
