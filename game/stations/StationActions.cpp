#include "game/stations/StationActions.hpp"

#include "game/economy/Wallets.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "kit/EventManager.hpp"

namespace civic::game {
namespace {

/// The stars a station has earned at `level`: one for every full step of its levels per star.
int StarsReachedAt(const StationPlace& station, int level)
{
    const StationData* data = station.StationData();
    if (!data)
        return 0;
    const int per = data->LevelsPerStar();
    int filled = 0;
    for (int k = 1; k <= data->StarsCount(); ++k)
        if (level >= k * per)
            ++filled;
    return filled;
}

} // namespace

ActionResult StationActions::Buy(StationPlace& station, const std::function<void()>& present)
{
    if (!Wallets::HasInstance())
        return ActionResult::Refused(ActionRefusal::Unavailable);
    if (station.IsBought())
        return ActionResult::Refused(ActionRefusal::AlreadyBought);
    if (!station.IsAccessible())
        return ActionResult::Refused(ActionRefusal::NotAccessible);
    Wallets& wallets = *Wallets::Instance();
    const double price = station.Price();
    if (wallets.CashAmount() < price)
        return ActionResult::Refused(ActionRefusal::NotEnoughCash);

    wallets.SubtractMoney(price);
    station.Buy();
    if (present)
        present();
    // A station earns its stars as its level is shown; a panel that showed it has already paid them.
    station.UpdateStars(StarsReachedAt(station, station.CurrentLevel()));
    kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationUpgraded(&station));
    return ActionResult::Succeeded(price);
}

ActionResult StationActions::Upgrade(StationPlace& station, const std::function<void()>& present)
{
    if (!Wallets::HasInstance() || !station.StationData())
        return ActionResult::Refused(ActionRefusal::Unavailable);
    if (!station.IsBought())
        return ActionResult::Refused(ActionRefusal::NotBought);
    if (station.IsMaxLevel())
        return ActionResult::Refused(ActionRefusal::AtMaxLevel);
    Wallets& wallets = *Wallets::Instance();
    const double price = station.UpgradePrice();
    if (wallets.CashAmount() < price)
        return ActionResult::Refused(ActionRefusal::NotEnoughCash);

    const int level = station.CurrentLevel();
    wallets.SubtractMoney(price);
    station.UpdateData(level + 1);
    auto* bus = kit::EventManager::Instance();
    const bool reachedMax = level + 1 >= station.StationData()->MaxLevel();
    if (present)
        present();
    station.UpdateStars(StarsReachedAt(station, station.CurrentLevel()));
    if (reachedMax)
        bus->TriggerEvent(kit::GameEvents::StationMaxUpgraded(&station));
    bus->TriggerEvent(kit::GameEvents::StationUpgraded(&station));
    return ActionResult::Succeeded(price);
}

} // namespace civic::game
