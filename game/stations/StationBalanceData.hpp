#pragma once

#include "game/stations/StationBalanceDataTransformed.hpp"

namespace civic::game {

/// Prices, revenue and timings of a station. Revenue at level L is max(1, floor(BaseRevenue ×
/// CoefficientRevenue^L)) times the station's star multiplier; the price of upgrading from level L
/// is max(1, floor(BaseUpgradePrice × CoefficientUpgradePrice^L)). Times are seconds of game time.
class StationBalanceData {
public:
    struct Fields {
        double BuyPrice = 0;
        double BaseRevenue = 0;
        float CoefficientRevenue = 1;
        double BaseUpgradePrice = 0;
        float CoefficientUpgradePrice = 1;
        float RecycleTime = 0;
        /// Taken off the recycle time for every earned star; the result never goes below 0.25 s.
        float RecycleTimeReduce = 0;
        float LoadingTime = 0;
    };

    StationBalanceData() = default;
    explicit StationBalanceData(const Fields& fields);

    double BuyPrice() const { return _buyPrice; }
    double BaseRevenue() const { return _baseRevenue; }
    float CoefficientRevenue() const { return _coefficientRevenue; }
    double BaseUpgradePrice() const { return _baseUpgradePrice; }
    float CoefficientUpgradePrice() const { return _coefficientUpgradePrice; }
    float RecycleTime() const { return _recycleTime; }
    float RecycleTimeReduce() const { return _recycleTimeReduce; }
    float LoadingTime() const { return _loadingTime; }

    /// max(1, floor(BaseRevenue × CoefficientRevenue^level)): the revenue per job before the star
    /// multiplier. The power is taken in single precision, as the balance sheets were tuned with,
    /// and the product in double.
    double LevelRevenue(int level) const;
    /// max(1, floor(BaseUpgradePrice × CoefficientUpgradePrice^level)), with the same precision.
    double LevelUpgradePrice(int level) const;

    /// The three amounts abbreviated the way the game shows them.
    StationBalanceDataTransformed Validate() const;

private:
    double _buyPrice = 0;
    double _baseRevenue = 0;
    float _coefficientRevenue = 1;
    double _baseUpgradePrice = 0;
    float _coefficientUpgradePrice = 1;
    float _recycleTime = 0;
    float _recycleTimeReduce = 0;
    float _loadingTime = 0;
};

} // namespace civic::game
