/*
 * Adds up the revenue of the stations in unlocked zones and divides the sum by one constant; the
 * overload without arguments uses the live manager and gives 0 when there is none.
 */
#include "game/flow/OfflineEarningsTool.hpp"

#include "game/flow/GameplayManager.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/traffic/Zone.hpp"

namespace civic::game {

double OfflineEarningsTool::CalculateOneMinuteRevenue()
{
    if (!GameplayManager::HasInstance())
        return 0;
    return CalculateOneMinuteRevenue(*GameplayManager::Instance());
}

double OfflineEarningsTool::CalculateOneMinuteRevenue(const GameplayManager& manager)
{
    double revenue = 0;
    // A zone without a station adds nothing.
    for (const Zone* zone : manager.GetUnlockedZones())
        if (const StationPlace* station = zone->StationPlace())
            revenue += station->TotalRevenue();
    return revenue / RevenueDivisor;
}

} // namespace civic::game
