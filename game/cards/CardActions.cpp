#include "game/cards/CardActions.hpp"

#include "game/cards/CardConfig.hpp"
#include "game/cards/CardHolder.hpp"
#include "game/cards/CardsInventory.hpp"
#include "game/economy/Wallets.hpp"

#include <algorithm>

namespace civic::game {

double CardActions::NextLevelPrice(const CardHolder& holder)
{
    return holder.Config ? holder.Config->LevelPrice(holder.Level) : 0;
}

ActionResult CardActions::BuyLevel(const CardHolder& holder, CardHolder* upgraded)
{
    auto* inventory = CardsInventory::HasInstance() ? CardsInventory::Instance() : nullptr;
    auto* wallets = Wallets::HasInstance() ? Wallets::Instance() : nullptr;
    if (!inventory || !wallets || !holder.IsValid())
        return ActionResult::Refused(ActionRefusal::Unavailable);
    // Priced from the collection's own copy: a panel may show a holder from before another level-up.
    const auto& held = inventory->CardHolders();
    auto live = std::find_if(held.begin(), held.end(), [&](const CardHolder& h) { return h.ID == holder.ID; });
    if (live == held.end())
        return ActionResult::Refused(ActionRefusal::NotFound);
    const double price = NextLevelPrice(*live);
    if (wallets->Gems().Amount() < price)
        return ActionResult::Refused(ActionRefusal::NotEnoughGems);
    const int levelBefore = live->Level;
    auto raised = inventory->UpgradeCardLevel(*live);
    if (!raised || raised->Level == levelBefore)
        return ActionResult::Refused(ActionRefusal::NotFound);
    wallets->SubtractGems(price);
    if (upgraded)
        *upgraded = *raised;
    return ActionResult::Succeeded(price);
}

} // namespace civic::game
