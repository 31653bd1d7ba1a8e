#include "support/TestApp.hpp"

#include "app/common/SimHtmlReport.hpp"
#include "app/common/SimReport.hpp"
#include "engine/Files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace civic;
using app::SimHtmlReport;
using app::SimPurchase;

namespace {

/// Ten minutes of a run: two stations (one with a name HTML would read as a tag), a zone opened on
/// the way, and four new things with a long wait between the second and the third.
app::SimResult TenMinutes()
{
    app::SimResult result;
    result.Strategy = "greedy";
    result.Seed = 7;
    result.Step = 1.0f / 30;
    result.SimulatedSeconds = 600;
    result.Frames = 18000;
    result.Cash = 12345;
    result.Earned = 20000;
    result.IncomePerMinute = 3000;
    result.IncomeWindowMinutes = 10;
    result.Stations = {{"Downtown", "recycling", true, 4, 10, 2}, {"Old <Town>", "police", false, 0, 10, 0}};
    result.Zones = {{"Downtown", 0.0}, {"Old <Town>", 420.0}};
    for (int minute = 1; minute <= 10; ++minute)
        result.Timeline.push_back({minute * 60.0, minute * 1000.0, minute * 300.0, minute, minute > 7 ? 2 : 1, minute, 0});
    result.NewThings = {{SimPurchase::Kind::Station, 30, "the Downtown station"},
                        {SimPurchase::Kind::Star, 90, "star 1 of Downtown (level 3)"},
                        {SimPurchase::Kind::Area, 420, "the Area \"Old <Town>\""},
                        {SimPurchase::Kind::TaskReward, 450, "the reward of \"Buy\""}};
    return result;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(SimHtmlReport, OnePageWithTheSummaryAndTheThreeCharts)
{
    const std::string page = SimHtmlReport::Page(TenMinutes());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    // The summary's figures, as table rows, and its station and zone lists as tables of their own.
    EXPECT_NE(page.find("<tr><th>Cash</th><td>12.35k (12345)</td></tr>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td>Downtown</td><td>recycling</td><td>4 of 10</td><td>2</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>Old &lt;Town&gt;</td><td>00:07:00</td>"), std::string::npos);
    // The progress chart, income per minute, and the wait between goals, each an inline SVG.
    EXPECT_EQ(Count(page, "<svg "), 3u);
    EXPECT_EQ(Count(page, "</svg>"), 3u);
    for (const char* title : {"Civic Idle simulator: greedy strategy, seed 7", ">Income per minute</text>",
                              ">Wait between goals</text>"})
        EXPECT_NE(page.find(title), std::string::npos) << title;
    // Cash and income on the progress chart; each minute and its average on the income chart.
    EXPECT_EQ(Count(page, "<polyline"), 4u);
    // One bar per new thing, and one for the stretch after the last.
    EXPECT_EQ(Count(page, "fill-opacity=\"0.75\""), 5u);
}

TEST(SimHtmlReport, ReadsWithNoNetworkAndRunsNoScript)
{
    const std::string page = SimHtmlReport::Page(TenMinutes());
    for (const char* loader : {"http:", "https:", "//", "<script", "src=", "href=", "<link", "url(", "@import",
                               "<iframe", "<object", "<embed"})
        EXPECT_EQ(page.find(loader), std::string::npos) << loader;
    // Names from the content are text, never markup.
    EXPECT_EQ(page.find("<Town>"), std::string::npos);
    EXPECT_NE(page.find("the Area &quot;Old &lt;Town&gt;&quot;"), std::string::npos);
}

TEST(SimHtmlReport, WaitsRunFromEachNewThingToTheNextAndTheLongestIsMarked)
{
    const app::SimResult result = TenMinutes();
    const std::vector<app::SimWait> waits = SimHtmlReport::Waits(result);
    ASSERT_EQ(waits.size(), 5u);
    const double expected[][2] = {{0, 30}, {30, 90}, {90, 420}, {420, 450}, {450, 600}};
    for (std::size_t i = 0; i < waits.size(); ++i) {
        EXPECT_DOUBLE_EQ(waits[i].From, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(waits[i].To, expected[i][1]) << i;
    }
    EXPECT_EQ(waits[2].EndedBy, "the Area \"Old <Town>\"");
    EXPECT_TRUE(waits[4].EndedBy.empty()) << "nothing came after the last";

    const std::string page = SimHtmlReport::Page(result);
    EXPECT_NE(page.find("longest: 5.5 min (00:01:30 to 00:07:00)"), std::string::npos) << page;
    // The table of the longest waits starts with it.
    const auto table = page.find("<h3>The longest waits</h3>");
    ASSERT_NE(table, std::string::npos);
    EXPECT_NE(page.find("<tr><td>5.5 min</td><td>00:01:30</td><td>00:07:00</td>", table), std::string::npos);
}

TEST(SimHtmlReport, ARunWithNothingNewIsOneOpenWait)
{
    app::SimResult result = TenMinutes();
    result.NewThings.clear();
    const auto waits = SimHtmlReport::Waits(result);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_DOUBLE_EQ(waits[0].Seconds(), 600);
    EXPECT_NE(SimHtmlReport::Page(result).find("nothing new came during the run"), std::string::npos);

    result.Timeline.clear();
    result.SimulatedSeconds = 0;
    const std::string empty = SimHtmlReport::Page(result);
    EXPECT_TRUE(SimHtmlReport::Waits(result).empty());
    EXPECT_NE(empty.find("no whole minute simulated"), std::string::npos);
    EXPECT_EQ(empty.find("nan"), std::string::npos);
    EXPECT_EQ(empty.find("inf"), std::string::npos);
}

TEST(SimHtmlReport, TheReportFolderGetsThePage)
{
    test::TempDir folder;
    std::string error;
    ASSERT_TRUE(app::SimReport::Write(folder.Path() / "new", TenMinutes(), &error)) << error;
    const auto page = engine::ReadFile(folder.Path() / "new" / SimHtmlReport::PageFile);
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, SimHtmlReport::Page(TenMinutes()));
}

} // namespace
