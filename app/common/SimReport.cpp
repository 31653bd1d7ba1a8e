/*
 * Turns a finished run's result into text and writes the report folder. Summary builds the
 * plain-text account, TimelineCsv and NewThingsCsv the two tables, and Write saves those tables
 * together with the chart and the HTML page drawn elsewhere. Everything here reads the result
 * without changing it. Clock and LongestWait are the shared pieces, the first for times throughout
 * the text and the second for the waits between new things, which relies on those being in time
 * order.
 */
#include "app/common/SimReport.hpp"

#include "app/common/SimChart.hpp"
#include "app/common/SimHtmlReport.hpp"
#include "engine/Files.hpp"
#include "game/economy/NumberFormatter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace civic::app {
namespace {

std::string Amount(double amount) { return game::NumberFormatter::StringFormat(amount); }

// Starts at 4, so the column keeps some width when there are no zones or all their names are
// shorter. The station lines are padded to the same width, which lines both lists up.
std::size_t NameWidth(const SimResult& result)
{
    std::size_t width = 4;
    for (const auto& zone : result.Zones)
        width = std::max(width, zone.ZoneName.size());
    return width;
}

} // namespace

// Whole seconds are cut, not rounded: 3725.4 gives 01:02:05. The small addend rescues sums of
// float steps, so 59.9999995 reads 00:01:00. Negative times show as zero, and hours don't wrap
// into days, so 100 hours take three digits.
std::string SimReport::Clock(double seconds)
{
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds) + 1e-6));
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

// Walks the new things once, measuring from the previous one, and compares the stretch left at the
// end as well. With things at 100 and 400 and an end at 900 the waits are 100, 300 and 500, so the
// result runs from 400 to 900 and is ended by nothing.
SimWait SimReport::LongestWait(const SimResult& result, double untilSeconds)
{
    const double end = std::min(untilSeconds, result.SimulatedSeconds);
    SimWait longest{0, 0, {}};
    double from = 0;
    for (const auto& thing : result.NewThings) {
        // Stopping here needs NewThings sorted by time; an entry out of order would hide the later
        // ones or give a negative wait.
        if (thing.Seconds > end)
            break;
        if (thing.Seconds - from > longest.Seconds())
            longest = {from, thing.Seconds, thing.Name};
        from = thing.Seconds;
    }
    // Strictly greater, so of equal waits the earliest is kept: with a thing at 100 and an end at
    // 200, the wait before the thing wins over the tail. The empty name marks a wait nothing
    // ended.
    if (end - from > longest.Seconds())
        longest = {from, end, {}};
    return longest;
}

namespace {

// An empty EndedBy is the sign from LongestWait that the stretch ran to its end without a new
// thing, and it picks the wording here.
std::string WaitText(const SimWait& wait)
{
    return fmt::format("{} (from {} to {}{})", SimReport::Clock(wait.Seconds()), SimReport::Clock(wait.From),
                       SimReport::Clock(wait.To), wait.EndedBy.empty() ? ", nothing came" : ", then " + wait.EndedBy);
}

} // namespace

std::string SimReport::Summary(const SimResult& result)
{
    const std::size_t width = NameWidth(result);
    std::string out;
    out += fmt::format("Simulated {} with strategy {}, seed {}, step {:.4f} s ({} frames)\n",
                       Clock(result.SimulatedSeconds), result.Strategy, result.Seed, result.Step, result.Frames);
    // Cash and income appear twice, first in the game's own number format for reading and then as
    // a plain number for comparing runs.
    out += fmt::format("Cash: {} ({:.0f})\n", Amount(result.Cash), result.Cash);
    out += fmt::format("Income per minute (last {:.0f} simulated minutes): {} ({:.0f})\n", result.IncomeWindowMinutes,
                       Amount(result.IncomePerMinute), result.IncomePerMinute);
    out += fmt::format("Earned in total: {}; gems: {:.0f}\n", Amount(result.Earned), result.Gems);

    const auto bought = std::count_if(result.Stations.begin(), result.Stations.end(), [](auto& s) { return s.Bought; });
    out += fmt::format("Stations bought: {} of {}\n", bought, result.Stations.size());
    for (const auto& station : result.Stations) {
        // Level and slots are printed for bought stations alone; the others keep the same first
        // two columns, so the list stays aligned.
        if (station.Bought)
            out += fmt::format("  {:<{}}  {:<14}  level {}/{}, {} slot{}\n", station.ZoneName, width,
                               station.StationId, station.Level, station.MaxLevel, station.Slots,
                               station.Slots == 1 ? "" : "s");
        else
            out += fmt::format("  {:<{}}  {:<14}  not bought\n", station.ZoneName, width, station.StationId);
    }

    // What counts is whether a time is present, not its value: a zone open from the start holds 0
    // and shows as 00:00:00, not as locked.
    const auto unlocked = std::count_if(result.Zones.begin(), result.Zones.end(), [](auto& z) { return z.UnlockedAt; });
    out += fmt::format("Zones unlocked: {} of {}\n", unlocked, result.Zones.size());
    for (const auto& zone : result.Zones)
        out += fmt::format("  {:<{}}  {}\n", zone.ZoneName, width, zone.UnlockedAt ? Clock(*zone.UnlockedAt) : "locked");

    out += fmt::format("Problems: {} appeared, {} resolved, {} timed out\n", result.Appeared, result.Resolved,
                       result.TimedOut);
    // Three cases, tested in this order because a missing end time means "still running" only if
    // the tutorial was shown at all.
    if (!result.TutorialShown)
        out += "Tutorial: not shown (the save had passed it)\n";
    else if (result.TutorialEndedAt)
        out += fmt::format("Tutorial: followed to its end at {}\n", Clock(*result.TutorialEndedAt));
    else
        out += "Tutorial: still running at the end of the run\n";
    out += fmt::format("Bot: {} purchases, {} upgrades, {} boxes opened\n", result.Purchases, result.Upgrades,
                       result.BoxesOpened);
    out += fmt::format("Shop: {} upgrades bought; areas: {} bought; tasks: {} claimed\n", result.UpgradeItemsBought,
                       result.AreasBought, result.TasksClaimed);
    out += fmt::format("Crate board: {} crates opened, {} cleared, {} objects found\n", result.CratesOpened,
                       result.CratesCleared, result.CrateObjectsFound);
    out += fmt::format("Book: {} elements unlocked for {:.0f} stars, {} chapters finished, {} chests opened; "
                       "vaults: {} card levels for {:.0f} gems\n",
                       result.ChapterElementsUnlocked, result.StarsSpent, result.ChaptersFinished, result.ChestsOpened,
                       result.CardLevelsBought, result.GemsSpentOnCards);
    out += fmt::format("New things got: {}; longest wait for the next: {}\n", result.NewThings.size(),
                       WaitText(LongestWait(result, result.SimulatedSeconds)));
    // For a run no longer than the early window, LongestWait would cut both limits to the same end
    // and this line would repeat the one above.
    if (result.SimulatedSeconds > EarlyWindowSeconds)
        out += fmt::format("  in the first {} hours: {}\n", EarlyWindowSeconds / 3600,
                           WaitText(LongestWait(result, EarlyWindowSeconds)));
    out += fmt::format("Hidden objects: {} events won, {} lost; {} hints and {} magnets used\n", result.EventsWon,
                       result.EventsLost, result.HintsUsed, result.MagnetsUsed);
    out += fmt::format("Cash for trash: {} runs, {} won, {} given up, {} continued; {} stars and {} cash won\n",
                       result.TrashRuns, result.TrashWon, result.TrashGivenUp, result.TrashContinues,
                       Amount(result.StarsWon), Amount(result.TrashCashWon));
    if (result.Breaks > 0)
        out += fmt::format("Breaks: {}; welcome-back offers claimed: {} ({} cash)\n", result.Breaks,
                           result.OfflineClaims, game::NumberFormatter::StringFormat(result.OfflineEarned));
    out += fmt::format("Log: {} warnings, {} errors\n", result.Warnings, result.Errors);
    out += fmt::format("Frames per wall second: {:.0f} ({:.1f} s of wall time)\n", result.FramesPerWallSecond(),
                       result.WallSeconds);
    return out;
}

// No field needs quoting, since the columns are numbers and clock times without commas. A new
// column has to be added to the header and to the format in the same place.
std::string SimReport::TimelineCsv(const SimResult& result)
{
    std::string out = "time,seconds,cash,income_per_minute,total_levels,zones_unlocked,resolved,timed_out\n";
    for (const auto& row : result.Timeline)
        out += fmt::format("{},{:.0f},{:.0f},{:.0f},{},{},{},{}\n", Clock(row.Seconds), row.Seconds, row.Cash,
                           row.IncomePerMinute, row.TotalLevels, row.ZonesUnlocked, row.Resolved, row.TimedOut);
    return out;
}

std::string SimReport::NewThingsCsv(const SimResult& result)
{
    // Indexed by the numeric value of SimPurchase::Kind, so the order here must match that enum,
    // and a kind added there needs its name here, or the lookup reads past the array.
    static constexpr const char* Kinds[] = {"area", "shop upgrade", "station", "star", "task reward"};
    std::string out = "time,seconds,kind,what\n";
    for (const auto& thing : result.NewThings) {
        std::string what = thing.Name;
        // The text column stands in double quotes so that names may contain commas; a double quote
        // inside a name would end the field early and is turned into a single one.
        std::replace(what.begin(), what.end(), '"', '\'');
        out += fmt::format("{},{:.0f},{},\"{}\"\n", Clock(thing.Seconds), thing.Seconds,
                           Kinds[static_cast<int>(thing.What)], what);
    }
    return out;
}

// The chain stops at the first file that fails and returns false, with error handed to each call
// in turn. Files replaced before the failure stay, so the folder may then hold a mix of this run
// and an earlier one.
bool SimReport::Write(const std::filesystem::path& folder, const SimResult& result, std::string* error)
{
    return engine::ReplaceFile(folder / TimelineFile, TimelineCsv(result), error)
        && engine::ReplaceFile(folder / NewThingsFile, NewThingsCsv(result), error)
        && engine::ReplaceFile(folder / ChartFile, SimChart::ProgressSvg(result), error)
        && engine::ReplaceFile(folder / SimHtmlReport::PageFile, SimHtmlReport::Page(result), error);
}

} // namespace civic::app
