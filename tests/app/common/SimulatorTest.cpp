/*
 * Plays whole simulated games and checks the figures they report, first by calling the simulator
 * in this process and then by running its command-line program. The in-process tests set options,
 * point the run at a temporary data folder and read the returned result. The program's tests go by
 * its exit code, its output and the files it leaves. The data folder carries the save, so a new
 * folder means a new game and using one again continues it.
 */
#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include "app/common/SimReport.hpp"
#include "app/common/Simulator.hpp"
#include "engine/DataFolderLock.hpp"
#include "engine/Files.hpp"
#include "game/content/ContentLoader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>

using namespace civic;

namespace {

const std::filesystem::path FixtureCity = std::filesystem::path(CIVIC_TEST_FIXTURES) / "city";

// The ASSERT macros work only in functions returning void, so a failed load is recorded with
// EXPECT and the caller gets a null pointer.
std::shared_ptr<const game::ContentDatabase> FixtureContent()
{
    auto loaded = game::ContentLoader::LoadFolder(FixtureCity);
    EXPECT_TRUE(loaded.Succeeded());
    return loaded.Succeeded() ? std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database)) : nullptr;
}

// Each call gets its own data folder, so no run starts from the save of another. The length is
// given in minutes and turned into hours: 10 becomes a sixth of an hour.
app::SimResult Simulate(app::SimStrategy strategy, double minutes, std::uint64_t seed = 1, double sessionMinutes = 0,
                        double awayMinutes = 0)
{
    test::TempDir data;
    app::SimulatorOptions options;
    options.Hours = minutes / 60;
    options.Seed = seed;
    options.Strategy = strategy;
    options.DataFolder = data.Path();
    options.SessionMinutes = sessionMinutes;
    options.AwayMinutes = awayMinutes;
    return app::Simulator(options, FixtureContent()).Run();
}

/// The summary without its last line, the only one that depends on the wall clock.
std::string InputDependentSummary(const app::SimResult& result)
{
    std::string summary = app::SimReport::Summary(result);
    // This cuts from the last match to the end of the text. If the wording is missing, rfind gives
    // npos and erase throws, so renaming that line in the report breaks the tests that use this
    // helper.
    summary.erase(summary.rfind("Frames per wall second"));
    return summary;
}

TEST(Simulator, GreedyBotBuysTheFirstStationAndItsCarsResolveProblems)
{
    const app::SimResult result = Simulate(app::SimStrategy::Greedy, 10);
    ASSERT_FALSE(result.Stations.empty());
    EXPECT_TRUE(result.Stations[0].Bought);
    EXPECT_GE(result.Purchases, 1);
    EXPECT_GE(result.BoxesOpened, 1);
    EXPECT_GT(result.Upgrades, 0);
    EXPECT_GT(result.Stations[0].Level, 1);
    EXPECT_GT(result.Resolved, 0);
    EXPECT_GT(result.Earned, 0);
    EXPECT_EQ(result.Errors, 0);
    EXPECT_EQ(result.Warnings, 0);
    ASSERT_EQ(result.Timeline.size(), 10u) << "one row per simulated minute";
    EXPECT_DOUBLE_EQ(result.Timeline.back().Seconds, 600);
    // The last row falls on second 600, the very end of the run, so its running count has to equal
    // the total.
    EXPECT_EQ(result.Timeline.back().Resolved, result.Resolved);
    ASSERT_TRUE(result.Zones[0].UnlockedAt);
    EXPECT_EQ(*result.Zones[0].UnlockedAt, 0) << "the first zone is open from the start";
}

TEST(Simulator, GreedyBotPlaysTheProgressionAndClaimsWhatItWasAwayFor)
{
    // Sessions of three minutes with half an hour away after each; none is taken at the very end.
    const app::SimResult result = Simulate(app::SimStrategy::Greedy, 9, 1, 3, 30);
    // Nine minutes hold three sessions, with breaks after minutes 3 and 6. The third session ends
    // together with the run, so it has no break.
    EXPECT_EQ(result.Breaks, 2);
    EXPECT_EQ(result.OfflineClaims, result.Breaks) << "every return offers what the city earned meanwhile";
    EXPECT_GT(result.OfflineEarned, 0);
    EXPECT_GE(result.TasksClaimed, 1);
    EXPECT_GE(result.UpgradeItemsBought, 1);
    // Upgrade items and Areas each add one entry to Marked, which ties the list to both counters.
    EXPECT_EQ(static_cast<int>(result.Marked.size()), result.UpgradeItemsBought + result.AreasBought);
    EXPECT_EQ(result.Errors, 0);
    EXPECT_EQ(result.Warnings, 0);
}

TEST(Simulator, OnANewSaveTheGreedyBotFollowsTheTutorialToItsEndBeforeItPlays)
{
    test::TempDir data;
    app::SimulatorOptions options;
    // Four minutes are 240 seconds, so the run goes on for at least a minute past the latest end
    // allowed for the tutorial below.
    options.Hours = 4.0 / 60;
    options.Strategy = app::SimStrategy::Greedy;
    options.DataFolder = data.Path();
    const app::SimResult result = app::Simulator(options, FixtureContent()).Run();
    ASSERT_TRUE(result.TutorialShown);
    ASSERT_TRUE(result.TutorialEndedAt);
    // The fifth step comes 70 s after the police station's touch; the rest takes a little while.
    EXPECT_GT(*result.TutorialEndedAt, 70);
    EXPECT_LT(*result.TutorialEndedAt, 180);
    EXPECT_TRUE(result.Stations[0].Bought);
    EXPECT_TRUE(result.Stations[1].Bought) << "the tutorial's fourth step buys the police station";
    ASSERT_FALSE(result.Marked.empty());
    EXPECT_LT(result.Marked.front().Seconds, *result.TutorialEndedAt) << "the tutorial's upgrade";
    // The first entry is the tutorial's own upgrade, checked above, so the loop starts at the
    // second. With a single entry it checks nothing.
    for (std::size_t i = 1; i < result.Marked.size(); ++i)
        EXPECT_GT(result.Marked[i].Seconds, *result.TutorialEndedAt) << "nothing else before its end";
    EXPECT_NE(app::SimReport::Summary(result).find("Tutorial: followed to its end at "), std::string::npos);
    EXPECT_EQ(result.Errors, 0);
    EXPECT_EQ(result.Warnings, 0);

    // The same save again: a later launch shows no tutorial.
    const app::SimResult later = app::Simulator(options, FixtureContent()).Run();
    EXPECT_FALSE(later.TutorialShown);
    EXPECT_NE(app::SimReport::Summary(later).find("Tutorial: not shown"), std::string::npos);
}

TEST(Simulator, OnANewSaveTheGreedyBotPlaysBothMiniGamesAfterTheTutorial)
{
    auto loaded = game::ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    ASSERT_TRUE(loaded.Succeeded());
    auto content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));
    test::TempDir data;
    app::SimulatorOptions options;
    options.Strategy = app::SimStrategy::Greedy;
    options.DataFolder = data.Path();
    // Ten minutes leave room for the tutorial, the four minutes until the event and the event
    // itself. A shorter run could end before the counts below are reached.
    options.Hours = 10.0 / 60;
    const app::SimResult result = app::Simulator(options, content).Run();
    ASSERT_TRUE(result.TutorialEndedAt);
    EXPECT_EQ(result.EventsWon, 1) << "the guided first event, four minutes after the tutorial";
    EXPECT_EQ(result.EventsLost, 0);
    EXPECT_EQ(result.TrashRuns, 1) << "the button shows with the lesson passed and opens a minute later";
    // Whether the bot wins the run or gives it up is left open, but it must have ended in exactly
    // one of the two ways.
    EXPECT_EQ(result.TrashWon + result.TrashGivenUp, 1);
    EXPECT_EQ(result.Errors, 0);
    EXPECT_EQ(result.Warnings, 0);
}

TEST(Simulator, IdleBotLeavesTheCityUntouched)
{
    const app::SimResult result = Simulate(app::SimStrategy::Idle, 2);
    for (const auto& station : result.Stations)
        EXPECT_FALSE(station.Bought) << station.StationId;
    EXPECT_EQ(result.Appeared, 0) << "no bought station, no problems";
    EXPECT_DOUBLE_EQ(result.Cash, 3) << "the start cash";
    EXPECT_EQ(result.Purchases + result.Upgrades + result.BoxesOpened, 0);
}

TEST(Simulator, SameSeedAndStepGiveTheSameRun)
{
    const app::SimResult first = Simulate(app::SimStrategy::Greedy, 8, 7);
    const app::SimResult second = Simulate(app::SimStrategy::Greedy, 8, 7);
    // The runs use separate folders, so only the seed and the options link them. Comparing the
    // full text catches a difference in any printed figure.
    EXPECT_EQ(InputDependentSummary(first), InputDependentSummary(second));
    EXPECT_EQ(app::SimReport::TimelineCsv(first), app::SimReport::TimelineCsv(second));
    // Two runs in which nothing happened would also be equal, so this makes sure there was
    // something to compare.
    EXPECT_GT(first.Resolved, 0);
}

using SimRun = test::ProcessRun;
using test::Quoted;

SimRun RunSimulator(const std::string& arguments) { return test::RunProcess(CIVIC_SIM_EXE, arguments, 300); }

TEST(CivicSim, WritesTheTimelineAndTheChart)
{
    test::TempDir report;
    // 0.05 hours are 180 seconds, which is why the timeline must have a row for 00:03:00.
    const SimRun run = RunSimulator("--hours 0.05 --strategy greedy --seed 1 --report " + Quoted(report.Path()));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Tutorial: followed to its end at "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("Stations bought: 2 of"), std::string::npos) << "the tutorial's two" << run.Output;
    EXPECT_NE(run.Output.find("Frames per wall second"), std::string::npos) << run.Output;

    const auto timeline = engine::ReadFile(report.Path() / app::SimReport::TimelineFile);
    ASSERT_TRUE(timeline);
    // Searching backwards from position 0 can match only at the very start, so this demands the
    // header as the first line.
    EXPECT_EQ(timeline->rfind("time,seconds,cash,income_per_minute,total_levels,zones_unlocked,resolved,timed_out\n", 0),
              0u);
    EXPECT_NE(timeline->find("\n00:03:00,180,"), std::string::npos) << *timeline;

    const auto chart = engine::ReadFile(report.Path() / app::SimReport::ChartFile);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->rfind("<svg ", 0), 0u);
    EXPECT_NE(chart->find("<polyline"), std::string::npos);
    EXPECT_NE(chart->find("</svg>"), std::string::npos);
}

TEST(CivicSim, InvalidContentExitsWithCodeTwoAndNamesTheProblem)
{
    test::TempDir content;
    // Everything but city.json is copied intact. The city.json written next lacks its closing
    // brace, so the error has to name that file.
    for (const char* file : {"fractions.json", "abilities.json", "stations.json", "tasks.json", "upgrades.json"})
        std::filesystem::copy_file(FixtureCity / file, content.Path() / file);
    ASSERT_TRUE(engine::ReplaceFile(content.Path() / "city.json", "{\"version\": 1"));
    const SimRun run = RunSimulator("--hours 0.01 --content " + Quoted(content.Path()));
    // Code 2 is for content that fails to load; bad arguments and a folder in use give 1 in the
    // tests below.
    EXPECT_EQ(run.ExitCode, 2) << run.Output;
    EXPECT_NE(run.Output.find("city.json: "), std::string::npos) << run.Output;
}

TEST(CivicSim, NumbersThatAreNotNumbersAreRefused)
{
    // The standard conversions accept nan and inf as floating-point values, so parsing alone does
    // not refuse them. The long seed is above the largest 64-bit unsigned value, about 1.8e19, and
    // the other is negative.
    for (const char* arguments : {"--hours nan", "--hours -inf", "--dt nan", "--dt inf", "--sessions nan", "--away nan",
                                  "--seed 99999999999999999999", "--seed -1"}) {
        SCOPED_TRACE(arguments);
        const SimRun run = RunSimulator(arguments);
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        // The part before the space is the option's name, so for "--hours nan" the message has to
        // mention --hours.
        EXPECT_NE(run.Output.find(std::string(arguments).substr(0, std::string(arguments).find(' '))),
                  std::string::npos)
            << run.Output;
        EXPECT_EQ(run.Output.find("Frames per wall second"), std::string::npos) << "refused before running";
    }
}

TEST(CivicSim, AFolderInUseIsRefused)
{
    test::TempDir data;
    std::string refusal, warning;
    // The lock stays in scope until the test ends, so this process still holds the folder while
    // the simulator tries to use it.
    auto lock = engine::DataFolderLock::Acquire(data.Path(), refusal, warning);
    ASSERT_TRUE(lock && lock->IsHeld());
    const SimRun run = RunSimulator("--hours 0.01 --content " + Quoted(FixtureCity) + " --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("is in use by another copy of the game"), std::string::npos) << run.Output;
}

TEST(CivicSim, AGivenDataFolderKeepsTheSave)
{
    test::TempDir data;
    const SimRun run = RunSimulator("--hours 0.02 --content " + Quoted(FixtureCity) + " --data-dir " + Quoted(data.Path()));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // The check comes after the process has exited, so the save must outlast the run when the
    // caller names the folder.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "settings.db"));
}

} // namespace
