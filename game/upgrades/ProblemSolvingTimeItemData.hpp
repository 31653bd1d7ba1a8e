#pragma once

#include "game/upgrades/UpgradeItemData.hpp"

namespace civic::game {

/// Quicker loading at every station: every slot of every zone's station, locked zones included,
/// adds LoadingTimeReduction to its loading-time reduction factor (which starts at 1), and so does
/// the slot's car. A car loads for its base loading time divided by that factor.
class ProblemSolvingTimeItemData : public UpgradeItemData {
public:
    ProblemSolvingTimeItemData(kit::GUID guid, Texts texts, float loadingTimeReduction);

    float LoadingTimeReduction() const { return _loadingTimeReduction; }

    void Apply(IUpgradeTarget& target) const override;

private:
    float _loadingTimeReduction;
};

} // namespace civic::game
