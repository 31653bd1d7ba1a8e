/*
 * Adds up the revenue of the stations in a city's unlocked zones and scales it to one minute, as a
 * single figure or split by station. Both forms walk the same zones and use the same divisor, so
 * the shares add up to the total, apart from rounding, as long as no station's revenue is
 * negative.
 */
#include "game/offline/OfflineEarningsTool.hpp"

#include "game/city/City.hpp"
#include "game/city/Zone.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/stations/StationData.hpp"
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
    // Stations of 50 and 30 give 80 / 10 = 8 a minute.
    return revenue / RevenueDivisor;
}

std::vector<OfflineEarningsTool::StationShare> OfflineEarningsTool::OneMinuteRevenueByStation(const City& city)
{
    std::vector<StationShare> shares;
    for (const Zone* zone : city.GetUnlockedZones()) {
        const StationPlace* station = zone->StationPlace();
        if (!station || station->TotalRevenue() <= 0)
            continue;
        const auto* data = station->StationData();
        // A station without data or a fraction still gets its share, under a general name.
        std::string name = data && data->FractionConfig() ? data->FractionConfig()->Name() : std::string("Station");
        shares.push_back({std::move(name), station->TotalRevenue() / RevenueDivisor});
    }
    return shares;
}

} // namespace civic::game
