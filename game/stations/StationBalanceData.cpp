#include "game/stations/StationBalanceData.hpp"

#include <algorithm>
#include <cmath>

namespace civic::game {
namespace {

double LevelCurve(double base, float coefficient, int level)
{
    const float power = std::pow(coefficient, static_cast<float>(level));
    return std::max(1.0, std::floor(base * static_cast<double>(power)));
}

} // namespace

StationBalanceData::StationBalanceData(const Fields& fields)
    : _buyPrice(fields.BuyPrice),
      _baseRevenue(fields.BaseRevenue),
      _coefficientRevenue(fields.CoefficientRevenue),
      _baseUpgradePrice(fields.BaseUpgradePrice),
      _coefficientUpgradePrice(fields.CoefficientUpgradePrice),
      _recycleTime(fields.RecycleTime),
      _recycleTimeReduce(fields.RecycleTimeReduce),
      _loadingTime(fields.LoadingTime)
{
}

double StationBalanceData::LevelRevenue(int level) const
{
    return LevelCurve(_baseRevenue, _coefficientRevenue, level);
}

double StationBalanceData::LevelUpgradePrice(int level) const
{
    return LevelCurve(_baseUpgradePrice, _coefficientUpgradePrice, level);
}

StationBalanceDataTransformed StationBalanceData::Validate() const
{
    return {_buyPrice, _baseRevenue, _baseUpgradePrice};
}

} // namespace civic::game
