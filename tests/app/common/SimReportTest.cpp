/*
 * Checks how a run's list of new things becomes its longest wait, and that the summary, the CSV
 * list and the chart agree with it. No simulation takes place: each result is built by hand from a
 * duration and a list of things, so the expected times can be worked out on paper.
 */
#include "app/common/SimChart.hpp"
#include "app/common/SimReport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace civic;
using app::SimPurchase;

namespace {

app::SimResult RunWith(double seconds, std::vector<SimPurchase> things)
{
    app::SimResult result;
    result.SimulatedSeconds = seconds;
    result.NewThings = std::move(things);
    return result;
}

} // namespace

// The wait counts from the start, between new things, and from the last one to the end of the window:
// a run that goes quiet at the end has waited all that time.
TEST(SimReport, TheLongestWaitIsTheLongestStretchWithNothingNew)
{
    using Kind = SimPurchase::Kind;
    // These split a run into waits of 30, 170, 60 and 640 seconds, plus whatever follows second
    // 900.
    const std::vector<SimPurchase> things = {
        {Kind::Station, 30, "the Old Town station"}, {Kind::Star, 200, "star 1 of Old Town (level 5)"},
        {Kind::ShopUpgrade, 260, "the shop's Faster trucks"}, {Kind::TaskReward, 900, "the reward of \"x\""}};
    struct Case {
        const char* What;
        double RunSeconds;
        double Until;
        double From, To;
        std::string EndedBy;
    };
    // A window ending at 600 cuts the 640 second wait to 340, still the longest, and leaves
    // EndedBy empty because the reward comes later. In the 3000 second run the tail of 2100 wins.
    // In the last case the tail stops with the run at 950, so it counts 50 seconds and not 4100.
    const std::vector<Case> cases = {
        {"between two things", 1000, 1000, 260, 900, "the reward of \"x\""},
        {"a window ending before the last thing", 1000, 600, 260, 600, ""},
        {"the quiet end of a long run", 3000, 3000, 900, 3000, ""},
        {"a window longer than the run", 950, 5000, 260, 900, "the reward of \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const app::SimWait wait = app::SimReport::LongestWait(RunWith(c.RunSeconds, things), c.Until);
        EXPECT_DOUBLE_EQ(wait.From, c.From);
        EXPECT_DOUBLE_EQ(wait.To, c.To);
        EXPECT_EQ(wait.EndedBy, c.EndedBy);
    }
    const app::SimWait nothing = app::SimReport::LongestWait(RunWith(500, {}), 500);
    EXPECT_DOUBLE_EQ(nothing.Seconds(), 500) << "a run with nothing new waited from its start";
}

TEST(SimReport, TheSummaryTheListAndTheChartShowTheWait)
{
    // The things come at 60 and 7260 seconds, so the whole run's longest wait is 7200. The first
    // two hours end at 7200, before the Area, which makes that wait 7140 seconds, or 01:59:00,
    // with nothing to end it.
    const app::SimResult result = RunWith(3 * 3600, {{SimPurchase::Kind::Station, 60, "the Old Town station"},
                                                     {SimPurchase::Kind::Area, 2 * 3600 + 60, "the Area old_bridge"}});
    const std::string summary = app::SimReport::Summary(result);
    EXPECT_NE(summary.find("New things got: 2; longest wait for the next: 02:00:00 (from 00:01:00 to 02:01:00, then "
                           "the Area old_bridge)"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("  in the first 2 hours: 01:59:00 (from 00:01:00 to 02:00:00, nothing came)"),
              std::string::npos)
        << summary;
    EXPECT_EQ(app::SimReport::NewThingsCsv(result), "time,seconds,kind,what\n"
                                                    "00:01:00,60,station,\"the Old Town station\"\n"
                                                    "02:01:00,7260,area,\"the Area old_bridge\"\n");
    const std::string chart = app::SimChart::ProgressSvg(result);
    EXPECT_NE(chart.find("Longest wait 02:00:00"), std::string::npos);
}
