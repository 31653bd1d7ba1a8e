/*
 * Turns the tracker's numbers into display lines and copies their values into the panel's text
 * fields when it opens. Lines and fields are matched by position alone, so a change to the order
 * in Lines needs the same change in the list of texts. Without a tracker there are no lines, and
 * opening blanks the fields.
 */
#include "game/settings/StatisticsPanel.hpp"

#include "engine/ui/Text.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/settings/StatisticsTracker.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <fmt/format.h>

#include <cmath>

namespace civic::game {

std::string StatisticsPanel::DurationText(double seconds)
{
    // Zero comes first in std::max so that a NaN, like a negative time, ends up as 0.
    const auto whole = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    const long long hours = whole / 3600;
    // 7500 s gives 2 hours and 125 % 60 = 5 minutes, shown as "2 h 05 min".
    const long long minutes = whole / 60 % 60;
    if (hours > 0)
        return fmt::format("{} h {:02} min", hours, minutes);
    return fmt::format("{} min {:02} s", minutes, whole % 60);
}

std::vector<StatisticsPanel::Line> StatisticsPanel::Lines() const
{
    std::vector<Line> lines;
    auto* tracker = _tracker.Get();
    if (!tracker)
        return lines;
    const PlayStatistics& stats = tracker->Statistics();
    auto amount = [](double value) { return NumberFormatter::StringFormat(value); };
    lines.push_back({"Time played", DurationText(stats.TimePlayedSeconds)});
    lines.push_back({"Total cash earned", amount(stats.CashEarned)});
    // The stored best covers finished minutes only, so a better minute still under way is taken
    // instead.
    lines.push_back({"Best income per minute",
                     amount(std::max(stats.BestIncomePerMinute, tracker->CurrentMinuteIncome()))});
    // The lines after these shift with the number of fractions: with three, "Events won" is at
    // index 6.
    for (const auto& fraction : tracker->FractionNames())
        lines.push_back({"Jobs done: " + fraction, amount(stats.Jobs(fraction))});
    lines.push_back({"Events won", amount(stats.EventsWon)});
    lines.push_back({"Stars earned / spent", amount(stats.StarsEarned) + " / " + amount(stats.StarsSpent)});
    lines.push_back({"Gems earned / spent", amount(stats.GemsEarned) + " / " + amount(stats.GemsSpent)});
    return lines;
}

void StatisticsPanel::Open()
{
    const auto lines = Lines();
    for (std::size_t i = 0; i < _values.size(); ++i)
        if (auto* text = _values[i].Get())
            text->SetText(i < lines.size() ? lines[i].Value : std::string());
    if (auto* panel = _panel.Get())
        panel->ShowGroup();
}

void StatisticsPanel::Close()
{
    if (auto* panel = _panel.Get())
        panel->HideGroup();
}

bool StatisticsPanel::IsOpen() const
{
    auto* panel = _panel.Get();
    return panel && panel->IsVisible();
}

} // namespace civic::game
