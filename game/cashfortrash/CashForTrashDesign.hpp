#pragma once

#include "game/cashfortrash/TrashCashRewardName.hpp"

#include <string>
#include <vector>

namespace civic::game {

/// The design data of cash for trash (cashfortrash.json): the reward kinds with their icons, the
/// pickable items (one more than the kinds), the wrong item's icon, the cooldown and the price of a
/// continue.
struct CashForTrashDesign {
    struct Reward {
        TrashCashRewardName Name = TrashCashRewardName::Cash;
        std::string Icon;
    };

    /// One per kind, in the panel's order.
    std::vector<Reward> Rewards;
    /// The pictures of the items, one per item, in the row's order.
    std::vector<std::string> Items;
    std::string WrongIcon;
    /// Seconds the button waits after each run.
    float Cooldown = 0;
    /// Seconds it waits at the start of a launch.
    float FirstCooldown = 0;
    /// Seconds between the items' idle shakes.
    float ShakeDelay = 0;
    /// Gems one more pick costs after a wrong item.
    int ContinueCost = 0;
};

} // namespace civic::game
