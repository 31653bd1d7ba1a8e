#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace civic;

namespace {

/// The game in a window as a player starts it from a terminal: no sanitizer settings in the
/// environment and no log option.
test::ProcessRun RunByHand(const test::TempDir& dir, const std::string& extra = "")
{
    return test::RunProcess(CIVIC_IDLE_EXE,
                            "--screenshot " + test::Quoted(dir.Path() / "shot.png")
                                + " --after 0.5 --width 360 --height 640 --data-dir " + test::Quoted(dir.Path() / "data")
                                + extra,
                            300, "env -u LSAN_OPTIONS -u ASAN_OPTIONS");
}

} // namespace

// The README runs build/dev/civic-idle as it stands: the platform libraries' own leaks at exit must
// neither be reported nor fail the run, and the information lines stay out of the player's terminal.
TEST(GameByHand, ExitsCleanlyAndShowsNoInformationLines)
{
    test::TempDir dir;
    const auto run = RunByHand(dir);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("LeakSanitizer"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("Suppressions used"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("[info]"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("Seed: "), std::string::npos) << run.Output;
}

TEST(GameByHand, LogLevelInfoShowsEveryLine)
{
    test::TempDir dir;
    const auto run = RunByHand(dir, " --log-level info");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("[info] Window 360x640"), std::string::npos) << run.Output;
}
