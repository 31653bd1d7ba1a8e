#include "app/common/SimHtmlReport.hpp"

#include "app/common/SimChart.hpp"
#include "app/common/SimReport.hpp"
#include "app/common/SimSvg.hpp"
#include "game/economy/NumberFormatter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace civic::app {
namespace {

using Svg = SimSvg;

constexpr double ChartWidth = 1200;
constexpr double ChartHeight = 420;
constexpr double Left = 100;
constexpr double Right = 40;
constexpr double Top = 60;
constexpr double Bottom = 70;
constexpr double PlotWidth = ChartWidth - Left - Right;
constexpr double PlotHeight = ChartHeight - Top - Bottom;
constexpr int MaxTimeTicks = 10;
constexpr int MaxValueTicks = 8;
constexpr std::string_view InkColor = "#222222";
constexpr std::string_view GridColor = "#e4e4e4";
constexpr std::string_view IncomeColor = "#e8871e";
constexpr std::string_view AverageColor = "#7a3b00";
constexpr std::string_view WaitColor = "#2f6fd8";
constexpr std::string_view OpenWaitColor = "#a9b0be";
constexpr std::string_view LongestColor = "#c23b5a";
constexpr std::string_view GoalColor = "#4a9a6a";
/// The income chart's second line averages this many minutes, as the summary's income does.
constexpr int AverageMinutes = 10;
/// The table under the wait chart lists this many of the longest waits.
constexpr std::size_t LongestListed = 10;

std::string Amount(double amount) { return game::NumberFormatter::StringFormat(amount); }

std::string Minutes(double seconds) { return fmt::format("{:.1f} min", seconds / 60); }

/// An SVG plot of simulated time against a linear value from 0, with its grid, its axes' labels and a
/// title; the caller draws the data through X and Y.
class LinearChart {
public:
    LinearChart(double seconds, double largestValue, std::string title, std::string valueLabel,
                std::function<std::string(double)> valueText)
        : _seconds(std::max(60.0, seconds)), _unit(Svg::TimeUnit(_seconds))
    {
        _step = Svg::NiceStep(std::max(largestValue, 1e-9), MaxValueTicks);
        _top = std::max(_step, std::ceil(largestValue / _step - 1e-9) * _step);
        _out += fmt::format(R"(<svg width="{0}" height="{1}" viewBox="0 0 {0} {1}" role="img" )"
                            R"(font-family="DejaVu Sans, Arial, sans-serif" font-size="14">)"
                            "\n<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n",
                            ChartWidth, ChartHeight);
        _out += fmt::format(R"(<text x="{}" y="30" font-size="18" font-weight="bold" fill="{}">{}</text>)"
                            "\n",
                            Left, InkColor, Svg::Escape(title));
        for (double v = 0; v <= _top + 1e-9; v += _step) {
            _out += fmt::format(R"(<line x1="{0}" y1="{1:.1f}" x2="{2}" y2="{1:.1f}" stroke="{3}"/>)"
                                "\n",
                                Left, Y(v), Left + PlotWidth, GridColor);
            _out += fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end" fill="{}">{}</text>)"
                                "\n",
                                Left - 10, Y(v) + 5, InkColor, Svg::Escape(valueText(v)));
        }
        _out += fmt::format(R"svg(<text transform="translate(24 {:.1f}) rotate(-90)" text-anchor="middle" fill="{}">{}</text>)svg"
                            "\n",
                            Top + PlotHeight / 2, InkColor, Svg::Escape(valueLabel));
        const double span = _seconds / _unit;
        const double step = Svg::NiceStep(span, MaxTimeTicks);
        for (double t = 0; t <= span + 1e-9; t += step) {
            const double x = X(t * _unit);
            _out += fmt::format(R"(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}"/>)"
                                "\n",
                                x, Top, Top + PlotHeight, GridColor);
            _out += fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle" fill="{}">{}</text>)"
                                "\n",
                                x, Top + PlotHeight + 22, InkColor, Svg::TickLabel(t));
        }
        _out += fmt::format(R"(<text x="{}" y="{}" text-anchor="middle" fill="{}">Simulated time ({})</text>)"
                            "\n",
                            Left + PlotWidth / 2, ChartHeight - 18, InkColor, _unit == 60.0 ? "minutes" : "hours");
    }

    double X(double seconds) const { return Left + std::clamp(seconds / _seconds, 0.0, 1.0) * PlotWidth; }
    double Y(double value) const { return Top + PlotHeight - std::clamp(value / _top, 0.0, 1.0) * PlotHeight; }
    double Ceiling() const { return _top; }

    void Add(const std::string& svg) { _out += svg; }

    void Polyline(std::string_view color, double width, const std::vector<std::pair<double, double>>& points)
    {
        if (points.empty())
            return;
        _out += fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="{}" stroke-linejoin="round" points=")",
                            color, width);
        for (std::size_t i = 0; i < points.size(); ++i)
            _out += fmt::format("{}{:.1f},{:.1f}", i ? " " : "", X(points[i].first), Y(points[i].second));
        _out += "\"/>\n";
    }

    /// A row of coloured swatches with their names, right-aligned on the title's line.
    void Legend(const std::vector<std::pair<std::string_view, std::string>>& entries)
    {
        double x = Left + PlotWidth;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            x -= 44 + static_cast<double>(it->second.size()) * 7.6 + 24;
            _out += fmt::format(R"(<rect x="{:.1f}" y="19" width="32" height="10" fill="{}"/>)"
                                R"(<text x="{:.1f}" y="29" fill="{}">{}</text>)"
                                "\n",
                                x, it->first, x + 40, InkColor, Svg::Escape(it->second));
        }
    }

    std::string Finish(bool empty, std::string_view emptyText)
    {
        if (empty)
            _out += fmt::format(R"(<text x="{}" y="{}" text-anchor="middle" fill="{}">{}</text>)"
                                "\n",
                                Left + PlotWidth / 2, Top + PlotHeight / 2, InkColor, emptyText);
        _out += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="{}"/>)"
                            "\n</svg>\n",
                            Left, Top, PlotWidth, PlotHeight, InkColor);
        return std::move(_out);
    }

private:
    double _seconds;
    double _unit;
    double _step = 1;
    double _top = 1;
    std::string _out;
};

/// Cash earned in each simulated minute, and its average over the minutes before.
std::string IncomeChart(const SimResult& result)
{
    double largest = 0;
    for (const auto& row : result.Timeline)
        largest = std::max(largest, row.IncomePerMinute);
    LinearChart chart(result.SimulatedSeconds, largest, "Income per minute", "Cash per minute", Amount);
    chart.Legend({{IncomeColor, "Each minute"}, {AverageColor, fmt::format("Average of {} minutes", AverageMinutes)}});
    std::vector<std::pair<double, double>> each;
    std::vector<std::pair<double, double>> average;
    double sum = 0;
    for (std::size_t i = 0; i < result.Timeline.size(); ++i) {
        const auto& row = result.Timeline[i];
        each.emplace_back(row.Seconds, row.IncomePerMinute);
        sum += row.IncomePerMinute;
        if (i >= static_cast<std::size_t>(AverageMinutes))
            sum -= result.Timeline[i - AverageMinutes].IncomePerMinute;
        const auto counted = std::min<std::size_t>(i + 1, AverageMinutes);
        average.emplace_back(row.Seconds, sum / static_cast<double>(counted));
    }
    chart.Polyline(IncomeColor, 1.5, each);
    chart.Polyline(AverageColor, 2.5, average);
    return chart.Finish(result.Timeline.empty(), "no whole minute simulated");
}

/// One bar per new thing, as tall as the wait for it and standing at the time it came; the stretch
/// after the last one in grey, the longest wait in red, and the two goal lines dashed over them.
std::string WaitChart(const SimResult& result, const std::vector<SimWait>& waits)
{
    double largest = SimHtmlReport::LongWaitMinutes * 60;
    const SimWait* longest = nullptr;
    for (const auto& wait : waits) {
        largest = std::max(largest, wait.Seconds());
        if (!longest || wait.Seconds() > longest->Seconds())
            longest = &wait;
    }
    LinearChart chart(result.SimulatedSeconds, largest / 60, "Wait between goals",
                      "Minutes waited for the next new thing", [](double v) { return Svg::TickLabel(v); });
    chart.Legend({{WaitColor, "Wait that ended"}, {OpenWaitColor, "Still waiting at the end"},
                  {LongestColor, "Longest"}, {GoalColor, fmt::format("Goals: {:g} and {:g} min", SimHtmlReport::ShortWaitMinutes,
                                           SimHtmlReport::LongWaitMinutes)}});
    for (const auto& wait : waits) {
        // A bar spans its wait on the time axis, so that the page shows where the time went.
        const double x0 = chart.X(wait.From);
        const double x1 = std::max(chart.X(wait.To), x0 + 1.5);
        const double y = chart.Y(wait.Seconds() / 60);
        const std::string_view color =
            &wait == longest ? LongestColor : (wait.EndedBy.empty() ? OpenWaitColor : WaitColor);
        chart.Add(fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="{}" )"
                              R"(fill-opacity="0.75"><title>{} to {}: {}{}</title></rect>)"
                              "\n",
                              x0, y, x1 - x0, Top + PlotHeight - y, color, SimReport::Clock(wait.From),
                              SimReport::Clock(wait.To), Minutes(wait.Seconds()),
                              Svg::Escape(wait.EndedBy.empty() ? "" : ", then " + wait.EndedBy)));
    }
    // Over the bars, so that a wait past a goal shows where it crosses it.
    for (double goal : {SimHtmlReport::ShortWaitMinutes, SimHtmlReport::LongWaitMinutes}) {
        const double y = chart.Y(goal);
        chart.Add(fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" stroke="{}" stroke-width="1.5" )"
                              R"(stroke-dasharray="6 4"/>)"
                              "\n",
                              Left, y, Left + PlotWidth, y, GoalColor));
    }
    if (longest && longest->Seconds() > 0) {
        const double x = chart.X(longest->To);
        const bool leftOfBar = x > Left + PlotWidth * 0.6;
        chart.Add(fmt::format(R"(<text x="{:.1f}" y="{:.1f}" font-size="13" text-anchor="{}" fill="{}">)"
                              "longest: {} ({} to {})</text>\n",
                              leftOfBar ? chart.X(longest->From) - 6 : x + 6,
                              std::max(Top + 14, chart.Y(longest->Seconds() / 60) + 14), leftOfBar ? "end" : "start",
                              LongestColor, Minutes(longest->Seconds()), SimReport::Clock(longest->From),
                              SimReport::Clock(longest->To)));
    }
    return chart.Finish(result.NewThings.empty(), "nothing new came during the run");
}

/// The summary's lines as rows: "label: value" in two cells, a line without a colon across both; the
/// station and zone lines under their headings are left to their own tables.
std::string SummaryTable(const SimResult& result)
{
    std::string out = "<table class=\"figures\">\n";
    bool inList = false;
    std::string summary = SimReport::Summary(result);
    std::size_t start = 0;
    bool first = true;
    while (start < summary.size()) {
        const std::size_t end = std::min(summary.find('\n', start), summary.size());
        const std::string line = summary.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false; // The page's heading says it.
            continue;
        }
        const bool indented = line.rfind("  ", 0) == 0;
        if (indented && inList)
            continue;
        inList = line.rfind("Stations bought:", 0) == 0 || line.rfind("Zones unlocked:", 0) == 0;
        const std::size_t colon = line.find(": ");
        const std::string rowClass = indented ? " class=\"sub\"" : "";
        if (colon == std::string::npos)
            out += fmt::format("<tr{}><td colspan=\"2\">{}</td></tr>\n", rowClass, Svg::Escape(line));
        else
            out += fmt::format("<tr{}><th>{}</th><td>{}</td></tr>\n", rowClass,
                               Svg::Escape(line.substr(indented ? 2 : 0, colon - (indented ? 2 : 0))),
                               Svg::Escape(line.substr(colon + 2)));
    }
    return out + "</table>\n";
}

std::string StationsTable(const SimResult& result)
{
    std::string out = "<table>\n<tr><th>Zone</th><th>Station</th><th>Level</th><th>Slots</th></tr>\n";
    for (const auto& station : result.Stations) {
        if (station.Bought)
            out += fmt::format("<tr><td>{}</td><td>{}</td><td>{} of {}</td><td>{}</td></tr>\n",
                               Svg::Escape(station.ZoneName), Svg::Escape(station.StationId), station.Level,
                               station.MaxLevel, station.Slots);
        else
            out += fmt::format("<tr class=\"off\"><td>{}</td><td>{}</td><td colspan=\"2\">not bought</td></tr>\n",
                               Svg::Escape(station.ZoneName), Svg::Escape(station.StationId));
    }
    return out + "</table>\n";
}

std::string ZonesTable(const SimResult& result)
{
    std::string out = "<table>\n<tr><th>Zone</th><th>Unlocked at</th></tr>\n";
    for (const auto& zone : result.Zones)
        out += fmt::format("<tr{}><td>{}</td><td>{}</td></tr>\n", zone.UnlockedAt ? "" : " class=\"off\"",
                           Svg::Escape(zone.ZoneName), zone.UnlockedAt ? SimReport::Clock(*zone.UnlockedAt) : "locked");
    return out + "</table>\n";
}

std::string LongestWaitsTable(std::vector<SimWait> waits)
{
    std::stable_sort(waits.begin(), waits.end(), [](const SimWait& a, const SimWait& b) { return a.Seconds() > b.Seconds(); });
    if (waits.size() > LongestListed)
        waits.resize(LongestListed);
    std::string out = "<table>\n<tr><th>Wait</th><th>From</th><th>To</th><th>Ended by</th></tr>\n";
    for (const auto& wait : waits)
        out += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n", Minutes(wait.Seconds()),
                           SimReport::Clock(wait.From), SimReport::Clock(wait.To),
                           wait.EndedBy.empty() ? "(the run ended)" : Svg::Escape(wait.EndedBy));
    return out + "</table>\n";
}

constexpr std::string_view Style = R"(body { font-family: "DejaVu Sans", Arial, sans-serif; color: #222; background: #f4f1ea;
  margin: 0 auto; padding: 16px 24px 48px; max-width: 1240px; }
h1 { font-size: 24px; margin: 8px 0 4px; }
h2 { font-size: 19px; margin: 28px 0 10px; }
p.run { margin: 0 0 12px; color: #555; }
section.chart svg { width: 100%; height: auto; display: block; background: #fff; border: 1px solid #ddd; }
.tables { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
table { border-collapse: collapse; background: #fff; font-size: 14px; }
th, td { border: 1px solid #ddd; padding: 4px 10px; text-align: left; vertical-align: top; }
table.figures th { background: #fbf8f2; font-weight: 600; white-space: nowrap; }
tr.sub th { padding-left: 26px; font-weight: normal; }
tr.off td { color: #888; }
)";

} // namespace

std::vector<SimWait> SimHtmlReport::Waits(const SimResult& result)
{
    std::vector<SimWait> waits;
    double from = 0;
    for (const auto& thing : result.NewThings) {
        const double at = std::clamp(thing.Seconds, from, std::max(from, result.SimulatedSeconds));
        waits.push_back({from, at, thing.Name});
        from = at;
    }
    if (result.SimulatedSeconds > from)
        waits.push_back({from, result.SimulatedSeconds, {}});
    return waits;
}

std::string SimHtmlReport::Page(const SimResult& result)
{
    const std::vector<SimWait> waits = Waits(result);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += fmt::format("<title>Civic Idle simulator: {} strategy, seed {}</title>\n", Svg::Escape(result.Strategy),
                       result.Seed);
    out += fmt::format("<style>\n{}</style>\n</head>\n<body>\n", Style);
    out += fmt::format("<h1>Civic Idle simulator report</h1>\n<p class=\"run\">{} simulated with the {} strategy, seed {}, "
                       "step {:.4f} s ({} frames).</p>\n",
                       SimReport::Clock(result.SimulatedSeconds), Svg::Escape(result.Strategy), result.Seed, result.Step,
                       result.Frames);
    out += "<h2>Summary</h2>\n<div class=\"tables\">\n" + SummaryTable(result) + "<div>\n<h3>Stations</h3>\n" +
           StationsTable(result) + "<h3>Zones</h3>\n" + ZonesTable(result) + "</div>\n</div>\n";
    out += "<h2>Progress</h2>\n<section class=\"chart\">\n" +
           SimChart::ProgressSvg(result, SimChart::Use::InsidePage) + "</section>\n";
    out += "<h2>Income per minute</h2>\n<section class=\"chart\">\n" + IncomeChart(result) + "</section>\n";
    out += fmt::format("<h2>Wait between goals</h2>\n<p>{} new things came (stations, star levels, shop upgrades, "
                       "areas, task rewards); each bar spans the wait for one of them.</p>\n",
                       result.NewThings.size());
    out += "<section class=\"chart\">\n" + WaitChart(result, waits) + "</section>\n";
    out += "<h3>The longest waits</h3>\n" + LongestWaitsTable(waits);
    out += "</body>\n</html>\n";
    return out;
}

} // namespace civic::app
