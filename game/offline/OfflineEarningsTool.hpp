#pragma once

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
};

} // namespace civic::game
