#pragma once

#include <functional>
#include "game/economy/ActionResult.hpp"

namespace civic::game {

class StationPlace;

/// The player's two actions on a station. Each checks, then takes the cash and changes the station,
/// then raises the gameplay events that tell the rest of the game; the station panel, the
/// simulator's bot and the tests all go through here.
///
/// `present` (may be empty) runs after the change and before the events, so that whoever pressed
/// shows the new state (the panel refreshes, closes, bursts its coins) before the listeners hear of
/// it, in the order the panel has always had. The stars of the new level are paid after it (the
/// panel pays them as it shows them, with their pop-ups; without a panel the action pays them).
class StationActions {
public:
    /// Refused unless the station is accessible, not bought and cash covers its price. Buying shows
    /// the gift box and raises StationBought; then StationUpgraded follows `present`.
    static ActionResult Buy(StationPlace& station, const std::function<void()>& present = {});
    /// Refused unless the station is bought, below its maximum level and cash covers the upgrade
    /// price. Raises StationMaxUpgraded on reaching the maximum, then StationUpgraded.
    static ActionResult Upgrade(StationPlace& station, const std::function<void()>& present = {});
};

} // namespace civic::game
