#include "game/stations/StationData.hpp"

#include "game/economy/MathUtil.hpp"

#include <algorithm>
#include <utility>

namespace civic::game {

StationData::StationData(kit::GUID guid, Fields fields)
    : kit::UniqueDataAsset(std::move(guid)),
      _fractionConfig(std::move(fields.FractionConfig)),
      _maxLevel(fields.MaxLevel),
      _starsData(std::move(fields.StarsData)),
      _problemAppearCoefficient(fields.ProblemAppearCoefficient),
      _stationBalanceData(fields.StationBalanceData),
      _stationIndex(fields.StationIndex)
{
}

int StationData::LevelsPerStar() const
{
    const int stars = StarsCount();
    return stars == 0 ? 0 : _maxLevel / stars;
}

int StationData::StarsEarnedAtLevel(int level) const
{
    const int perStar = LevelsPerStar();
    if (perStar <= 0)
        return StarsCount();
    return std::clamp(level / perStar, 0, StarsCount());
}

float StationData::RaisedRevenueMultiplier(float multiplier)
{
    return Approximately(multiplier, 1.0f) ? 2.0f : multiplier + 2;
}

double StationData::RevenueAtLevel(int level) const
{
    float multiplier = 1;
    const int earned = StarsEarnedAtLevel(level);
    for (int i = 0; i < earned; ++i)
        for (const auto& reward : _starsData[static_cast<std::size_t>(i)].StarsData())
            if (reward && reward->RewardType() == StarRewardType::x2Revenue)
                multiplier = RaisedRevenueMultiplier(multiplier);
    return _stationBalanceData.LevelRevenue(level) * static_cast<double>(multiplier);
}

void StationData::Validate()
{
    _stationIndex = std::max(_stationIndex, 1);
    _problemAppearCoefficient = std::max(_problemAppearCoefficient, 1.0f);
    _test = _stationBalanceData.Validate();
    for (const auto& star : _starsData)
        for (const auto& reward : star.StarsData())
            if (reward)
                reward->SetRewardCount(reward->RewardCount());
}

} // namespace civic::game
