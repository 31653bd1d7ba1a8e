#include "game/stations/StarData.hpp"

#include <string_view>
#include <utility>

namespace civic::game {
namespace {

constexpr std::string_view CountPlaceholder = "{0}";

} // namespace

StarData::StarData(kit::GUID guid, StarRewardType rewardType, std::string rewardIcon, int rewardCount,
                   std::string rewardText)
    : kit::UniqueDataAsset(std::move(guid)),
      _rewardType(rewardType),
      _rewardIcon(std::move(rewardIcon)),
      _rewardText(std::move(rewardText)),
      _rewardCount(rewardCount)
{
}

int StarData::RewardCount() const
{
    if (_rewardCount <= 0)
        _rewardCount = 1;
    return _rewardCount;
}

std::string StarData::GetRewardText() const
{
    const std::string count = std::to_string(RewardCount());
    if (!_rewardText.empty()) {
        std::string text = _rewardText;
        for (auto at = text.find(CountPlaceholder); at != std::string::npos;
             at = text.find(CountPlaceholder, at + count.size()))
            text.replace(at, CountPlaceholder.size(), count);
        return text;
    }
    switch (_rewardType) {
    case StarRewardType::Gem:
        return "+" + count + " Gem";
    case StarRewardType::StationSlot:
        return "+" + count + " Stations";
    case StarRewardType::x2Revenue:
        return "x2 Revenue";
    }
    return "+" + count + " Unknown";
}

} // namespace civic::game
