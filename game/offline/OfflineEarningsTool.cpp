#include "game/offline/OfflineEarningsTool.hpp"

#include "game/city/City.hpp"
#include "game/city/Zone.hpp"
#include "game/stations/StationPlace.hpp"

namespace civic::game {

double OfflineEarningsTool::CalculateOneMinuteRevenue()
{
    if (!City::HasInstance())
        return 0;
    return CalculateOneMinuteRevenue(*City::Instance());
}

double OfflineEarningsTool::CalculateOneMinuteRevenue(const City& city)
{
    double revenue = 0;
    for (const Zone* zone : city.GetUnlockedZones())
        if (const StationPlace* station = zone->StationPlace())
            revenue += station->TotalRevenue();
    return revenue / RevenueDivisor;
}

} // namespace civic::game
