/*
 * Turns the result of a run into one SVG string. The chart first fixes its scales from the run's
 * length and largest amount, then appends elements to a shared output string, with two helpers
 * mapping seconds and amounts to pixels. SVG paints in document order, so the order of the drawing
 * calls decides what covers what. Names and strategy text from the result are escaped on their way
 * into the markup.
 */
#include "app/common/SimChart.hpp"

#include "app/common/SimReport.hpp"
#include "app/common/SimSvg.hpp"
#include "game/economy/NumberFormatter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace civic::app {
namespace {

constexpr double Left = 100;
constexpr double Right = 40;
constexpr double Top = 86;
constexpr double Bottom = 80;
// The plot is what the margins leave: 1200 - 100 - 40 = 1060 px wide and 720 - 86 - 80 = 554 px
// high, so it spans x 100 to 1160 and y 86 to 640.
constexpr double PlotWidth = SimChart::Width - Left - Right;
constexpr double PlotHeight = SimChart::Height - Top - Bottom;
constexpr std::string_view CashColor = "#2f6fd8";
constexpr std::string_view IncomeColor = "#e8871e";
constexpr std::string_view MarkColor = "#4a9a6a";
constexpr std::string_view AreaColor = "#8a3fb8";
constexpr std::string_view UpgradeColor = "#c23b5a";
constexpr std::string_view WaitColor = "#b07a00";
constexpr double UpgradeTickHeight = 14;
constexpr std::string_view GridColor = "#e4e4e4";
constexpr std::string_view InkColor = "#222222";
constexpr int MaxTimeTicks = 10;
constexpr int MaxAmountTicks = 12;
/// Rough width of one character of a 13 px label, for keeping zone labels apart.
constexpr double LabelCharWidth = 7.4;
constexpr double LabelGap = 8;
constexpr double LabelRowHeight = 18;

using Svg = SimSvg;

class Chart {
public:
    Chart(const SimResult& result, SimChart::Use use) : _result(result), _use(use)
    {
        // At least one minute is shown, which also keeps the division in X away from zero.
        // Timeline rows later than the simulated length stretch the axis, so the curves are not
        // squeezed against the right edge.
        _seconds = std::max(60.0, result.SimulatedSeconds);
        for (const auto& row : result.Timeline)
            _seconds = std::max(_seconds, row.Seconds);
        _unit = Svg::TimeUnit(_seconds);
        // Starting at 10 gives the axis at least one full power of ten, even for an empty
        // timeline.
        double largest = 10;
        for (const auto& row : result.Timeline)
            largest = std::max({largest, row.Cash, row.IncomePerMinute});
        // The top of the axis is the next whole power of ten: a largest amount of 1500 has a
        // logarithm of about 3.18 and gives 4. The small subtraction keeps an exact power such as
        // 1000 at 3 should rounding put its logarithm a hair above.
        _maxExponent = std::max(1, static_cast<int>(std::ceil(std::log10(largest) - 1e-9)));
    }

    std::string Render()
    {
        _out += fmt::format(R"(<svg {2}width="{0}" height="{1}" viewBox="0 0 {0} {1}" )"
                            R"(font-family="DejaVu Sans, Arial, sans-serif" font-size="14">)"
                            "\n",
                            SimChart::Width, SimChart::Height,
                            _use == SimChart::Use::File ? R"(xmlns="http://www.w3.org/2000/svg" )" : "");
        _out += fmt::format(R"(<rect width="{}" height="{}" fill="#ffffff"/>)"
                            "\n",
                            SimChart::Width, SimChart::Height);
        _out += fmt::format(R"(<text x="{}" y="36" font-size="20" font-weight="bold" fill="{}">)"
                            "Civic Idle simulator: {} strategy, seed {}, {} simulated</text>\n",
                            Left, InkColor, Svg::Escape(_result.Strategy), _result.Seed,
                            SimReport::Clock(_result.SimulatedSeconds));
        // The translucent wait bands come first and the curves after the grid and marks, so that
        // the curves stay on top. Moving a call changes what hides what.
        WaitMarks();
        AmountAxis();
        TimeAxis();
        ZoneMarks();
        PurchaseMarks();
        Series(CashColor, [](const SimTimelineRow& row) { return row.Cash; });
        Series(IncomeColor, [](const SimTimelineRow& row) { return row.IncomePerMinute; });
        if (_result.Timeline.empty())
            _out += fmt::format(R"(<text x="{}" y="{}" text-anchor="middle" fill="{}">no whole minute simulated</text>)"
                                "\n",
                                Left + PlotWidth / 2, Top + PlotHeight / 2, InkColor);
        Legend();
        _out += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="{}"/>)"
                            "\n",
                            Left, Top, PlotWidth, PlotHeight, InkColor);
        _out += "</svg>\n";
        // Moving the string out leaves the chart without its output, so Render is meant for one
        // call per Chart object.
        return std::move(_out);
    }

private:
    // Times outside the axis are clamped to its ends, so a mark can't leave the plot. On a 3600 s
    // axis, 1800 s lands at 100 + 0.5 * 1060 = 630.
    double X(double seconds) const { return Left + std::clamp(seconds / _seconds, 0.0, 1.0) * PlotWidth; }

    // Amounts of 1 or less, zero and negative ones included, go to the bottom line, because their
    // logarithm is zero, negative or undefined. With a top exponent of 4, an amount of 100 has
    // exponent 2 and lands halfway up, at 640 - 277 = 363.
    double Y(double amount) const
    {
        const double exponent = amount > 1 ? std::log10(amount) : 0.0;
        return Top + PlotHeight - exponent / _maxExponent * PlotHeight;
    }

    void AmountAxis()
    {
        // Rounding the division up thins the grid on tall axes: a top exponent of 12 gives a line
        // for each power, while 13 gives (13 + 11) / 12 = 2, a line for every second power.
        const int every = std::max(1, (_maxExponent + MaxAmountTicks - 1) / MaxAmountTicks);
        for (int e = 0; e <= _maxExponent; e += every) {
            const double y = Y(std::pow(10.0, e));
            _out += fmt::format(R"(<line x1="{0}" y1="{1:.1f}" x2="{2}" y2="{1:.1f}" stroke="{3}"/>)"
                                "\n",
                                Left, y, Left + PlotWidth, GridColor);
            _out += fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end" fill="{}">{}</text>)"
                                "\n",
                                Left - 10, y + 5, InkColor, game::NumberFormatter::StringFormat(std::pow(10.0, e)));
        }
        // The raw string needs its own delimiter because the text holds a closing parenthesis
        // followed by a quote, after the rotation, which would end a plain raw string there.
        _out += fmt::format(R"svg(<text transform="translate(28 {:.1f}) rotate(-90)" text-anchor="middle" fill="{}">)svg"
                            "Amount (log scale)</text>\n",
                            Top + PlotHeight / 2, InkColor);
    }

    void TimeAxis()
    {
        const double span = _seconds / _unit;
        const double step = Svg::NiceStep(span, MaxTimeTicks);
        // Ticks count in the axis unit, minutes or hours, and are turned back into seconds for X.
        // The small tolerance keeps the last tick when repeated adding overshoots the span by a
        // rounding error.
        for (double t = 0; t <= span + 1e-9; t += step) {
            const double x = X(t * _unit);
            _out += fmt::format(R"(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}"/>)"
                                "\n",
                                x, Top, Top + PlotHeight, GridColor);
            _out += fmt::format(R"(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}"/>)"
                                "\n",
                                x, Top + PlotHeight, Top + PlotHeight + 6, InkColor);
            _out += fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle" fill="{}">{}</text>)"
                                "\n",
                                x, Top + PlotHeight + 24, InkColor, Svg::TickLabel(t));
        }
        _out += fmt::format(R"(<text x="{}" y="{}" text-anchor="middle" fill="{}">Simulated time ({})</text>)"
                            "\n",
                            Left + PlotWidth / 2, SimChart::Height - 24, InkColor,
                            _unit == 60.0 ? "minutes" : "hours");
    }

    /// Dashed lines with horizontal labels; a label that would run into the one before it moves
    /// down a row, so that zones unlocked close together stay readable.
    void ZoneMarks()
    {
        std::vector<double> rowEnds;
        for (const auto& zone : _result.Zones) {
            // Zones never unlocked, and those already open at the start, get no mark.
            if (!zone.UnlockedAt || *zone.UnlockedAt <= 0)
                continue;
            const double x = X(*zone.UnlockedAt);
            _out += fmt::format(R"(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}" )"
                                R"(stroke-width="1.5" stroke-dasharray="6 4"/>)"
                                "\n",
                                x, Top, Top + PlotHeight, MarkColor);
            const std::string label = zone.ZoneName + " " + SimReport::Clock(*zone.UnlockedAt);
            const double width = static_cast<double>(label.size()) * LabelCharWidth;
            // A label that would pass the right edge of the plot is set to the left of its line
            // instead. The width is only an estimate from the character count.
            const bool leftOfMark = x + 4 + width > Left + PlotWidth;
            const double start = leftOfMark ? x - 4 - width : x + 4;
            std::size_t row = 0;
            // Takes the first row whose last label ends at least the gap before this one. For
            // 20-character labels, 148 px wide, a mark at x 200 fills row 0 from 204 to 352; the
            // next mark at 300 would start at 304, so it goes to row 1, 18 px lower.
            while (row < rowEnds.size() && rowEnds[row] + LabelGap > start)
                ++row;
            // No row had room, so a new one is added; its placeholder end is overwritten just
            // below.
            if (row == rowEnds.size())
                rowEnds.push_back(0);
            rowEnds[row] = start + width;
            _out += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" font-size="13" fill="{}">{}</text>)"
                                "\n",
                                start, Top + 18 + static_cast<double>(row) * LabelRowHeight, MarkColor, Svg::Escape(label));
        }
    }

    /// The longest wait for something new as a shaded band over the plot, labelled at its top; in a
    /// run longer than the early window, the early window's longest wait too when it is another one.
    void WaitMarks()
    {
        const SimWait whole = SimReport::LongestWait(_result, _result.SimulatedSeconds);
        WaitBand(whole, "Longest wait ", 0);
        if (_result.SimulatedSeconds > SimReport::EarlyWindowSeconds) {
            const SimWait early = SimReport::LongestWait(_result, SimReport::EarlyWindowSeconds);
            // Waits are compared by their start alone, so a wait that begins at the same moment in
            // both windows is drawn once, even if its end differs. The early band's label uses row
            // 1 to stay clear of the first label.
            if (early.From != whole.From)
                WaitBand(early, "Longest in the first 2 h ", 1);
        }
    }

    void WaitBand(const SimWait& wait, std::string_view title, int row)
    {
        // A wait without length draws neither band nor label.
        if (wait.Seconds() <= 0)
            return;
        const double x0 = X(wait.From);
        // The band is at least 2 px wide, so that a short wait in a long run can still be seen.
        const double x1 = std::max(X(wait.To), x0 + 2);
        _out += fmt::format(R"(<rect x="{:.1f}" y="{}" width="{:.1f}" height="{}" fill="{}" fill-opacity="0.12"/>)"
                            "\n",
                            x0, Top, x1 - x0, PlotHeight, WaitColor);
        const std::string label = std::string(title) + SimReport::Clock(wait.Seconds());
        const double width = static_cast<double>(label.size()) * LabelCharWidth;
        const double start = x0 + 4 + width > Left + PlotWidth ? x1 - 4 - width : x0 + 4;
        // Row 0 has its baseline at 640 - 14 - 30 = 596 and row 1 at 578, both above the area
        // names at 618 and the upgrade ticks below those.
        _out += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" font-size="13" fill="{}">{}</text>)"
                            "\n",
                            start, Top + PlotHeight - UpgradeTickHeight - 30 - static_cast<double>(row) * LabelRowHeight,
                            WaitColor, Svg::Escape(label));
    }

    /// Areas as solid lines labelled along the bottom of the plot; shop upgrades as ticks on its
    /// bottom edge.
    void PurchaseMarks()
    {
        for (const auto& purchase : _result.Marked) {
            const double x = X(purchase.Seconds);
            // Upgrades get only a short tick and no name; any other kind of purchase falls through
            // to the full-height line with a label.
            if (purchase.What == SimPurchase::Kind::ShopUpgrade) {
                _out += fmt::format(R"(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}" stroke-width="2"/>)"
                                    "\n",
                                    x, Top + PlotHeight - UpgradeTickHeight, Top + PlotHeight, UpgradeColor);
                continue;
            }
            _out += fmt::format(R"(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}" stroke-width="1.5"/>)"
                                "\n",
                                x, Top, Top + PlotHeight, AreaColor);
            const std::string label = purchase.Name + " " + SimReport::Clock(purchase.Seconds);
            const double width = static_cast<double>(label.size()) * LabelCharWidth;
            const double start = x + 4 + width > Left + PlotWidth ? x - 4 - width : x + 4;
            _out += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" font-size="13" fill="{}">{}</text>)"
                                "\n",
                                start, Top + PlotHeight - UpgradeTickHeight - 8, AreaColor, Svg::Escape(label));
        }
    }

    // Draws one curve, with the value callable picking the amount from each row. The points keep
    // the timeline's order, so the rows must be in time order for the line to run from left to
    // right.
    template <class Value>
    void Series(std::string_view color, Value value)
    {
        if (_result.Timeline.empty())
            return;
        // The points attribute is left open here; the loop fills it and the line after the loop
        // closes both the attribute and the element.
        _out += fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="2.5" stroke-linejoin="round" points=")",
                            color);
        bool first = true;
        for (const auto& row : _result.Timeline) {
            _out += fmt::format("{}{:.1f},{:.1f}", first ? "" : " ", X(row.Seconds), Y(value(row)));
            first = false;
        }
        _out += "\"/>\n";
    }

    /// One row between the title and the plot, so that it never hides a line or a zone label.
    void Legend()
    {
        const std::string_view colors[] = {CashColor, IncomeColor, MarkColor, AreaColor, UpgradeColor};
        const std::string_view labels[] = {"Cash", "Income per minute", "Zone unlocked", "Area bought",
                                           "Shop upgrade"};
        // How far each entry moves the next one to the right, sample line included. They add up to
        // 790, so the legend ends at x 890, inside the plot's width. The three arrays and the
        // loop's count of 5 must change together.
        const double widths[] = {110, 210, 170, 150, 150};
        double x = Left;
        const double y = Top - 22;
        for (int i = 0; i < 5; ++i) {
            // Entry 2 is the zone mark, drawn thinner and dashed to match the lines of ZoneMarks;
            // reordering the arrays means changing this index too.
            _out += fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="{}" stroke-width="{}"{}/>)"
                                "\n",
                                x, y, x + 36, y, colors[i], i == 2 ? 1.5 : 2.5,
                                i == 2 ? R"( stroke-dasharray="6 4")" : "");
            _out += fmt::format(R"(<text x="{}" y="{}" fill="{}">{}</text>)"
                                "\n",
                                x + 44, y + 5, InkColor, labels[i]);
            x += widths[i];
        }
    }

    // Held by reference, so the result must outlive the chart. ProgressSvg meets this by building
    // and rendering the chart within one expression.
    const SimResult& _result;
    SimChart::Use _use;
    std::string _out;
    double _seconds = 60;
    double _unit = 60;
    int _maxExponent = 1;
};

} // namespace

std::string SimChart::ProgressSvg(const SimResult& result, Use use) { return Chart(result, use).Render(); }

} // namespace civic::app
