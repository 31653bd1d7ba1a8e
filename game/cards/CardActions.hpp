#pragma once

#include "game/economy/ActionResult.hpp"

namespace civic::game {

struct CardHolder;

/// The player's action on a card of the vaults: buying its next level with gems (the unlock price
/// from level 0, the price curve above). The vault item's button, the simulator's bot and the tests
/// call it.
class CardActions {
public:
    /// The gems `holder`'s next level costs.
    static double NextLevelPrice(const CardHolder& holder);
    /// Refused unless an inventory exists, the holder is valid and held (by its identifier), and the
    /// gems cover the price of the held copy's next level. The gems are taken only once the inventory
    /// has raised the level, so a card it cannot find costs nothing.
    /// The new holder goes to `upgraded` when given.
    static ActionResult BuyLevel(const CardHolder& holder, CardHolder* upgraded = nullptr);
};

} // namespace civic::game
