#pragma once

#include <string>
#include <vector>

namespace civic::game {

class City;

/// The city's revenue per minute: the base of the offline offer and of the mini-games' cash rewards.
class OfflineEarningsTool {
public:
    OfflineEarningsTool() = delete;

    /// The summed station revenue is divided by this to give one minute's worth.
    static constexpr double RevenueDivisor = 10;

    /// Of the gameplay manager's city; 0 without a gameplay manager.
    static double CalculateOneMinuteRevenue();
    /// The revenue of the station places of `manager`'s unlocked zones, bought or not, ÷ 10.
    static double CalculateOneMinuteRevenue(const City& city);

    /// One station's part of that revenue.
    struct StationShare {
        /// The station's fraction ("Recycling").
        std::string Name;
        double OneMinuteRevenue = 0;
    };
    /// The same sum, station by station (those that bring something), in the order of the zones.
    static std::vector<StationShare> OneMinuteRevenueByStation(const City& city);
};

} // namespace civic::game
