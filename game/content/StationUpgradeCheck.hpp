#pragma once

#include <string>
#include <vector>

namespace civic::game {

class StationData;

/// The rule that every upgrade shows the player something for its price: from each level to the
/// next below the maximum, either the revenue per job as the panel writes it (abbreviated, with the
/// stars' doubled revenue) changes, or a star is earned. An upgrade that changes neither looks to the
/// player like money spent on nothing.
class StationUpgradeCheck {
public:
    /// The levels whose upgrade (from them to the next) changes nothing the panel shows, in order.
    static std::vector<int> SilentUpgrades(const StationData& station);
    /// A content error for those levels, or "" when there are none.
    static std::string Describe(const std::vector<int>& levels);
};

} // namespace civic::game
