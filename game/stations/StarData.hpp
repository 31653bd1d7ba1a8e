#pragma once

#include "game/stations/StarRewardType.hpp"
#include "kit/UniqueDataAsset.hpp"

#include <string>

namespace civic::game {

/// One reward granted when a station earns a star.
class StarData : public kit::UniqueDataAsset {
public:
    StarData() = default;
    /// `rewardIcon` is an art name; "" means the reward is not shown among the next star's rewards.
    /// `rewardText` is the designers' own words for the reward, "{0}" standing for the count; ""
    /// keeps the standard text of its type.
    StarData(kit::GUID guid, StarRewardType rewardType, std::string rewardIcon, int rewardCount,
             std::string rewardText = {});

    StarRewardType RewardType() const { return _rewardType; }
    const std::string& RewardIcon() const { return _rewardIcon; }
    /// A stored count of 0 or less is repaired to 1 on reading, so no reward ever grants nothing.
    int RewardCount() const;
    void SetRewardCount(int value) { _rewardCount = value; }

    /// The designers' text with the count in place of every "{0}"; without one "+5 Gem",
    /// "+1 Stations", "x2 Revenue", or "+{count} Unknown" for a type outside the list.
    std::string GetRewardText() const;

private:
    StarRewardType _rewardType = StarRewardType::Gem;
    std::string _rewardIcon;
    std::string _rewardText;
    // Mutable because reading repairs it; see RewardCount.
    mutable int _rewardCount = 1;
};

} // namespace civic::game
