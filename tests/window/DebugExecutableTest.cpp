#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace civic;

// The README runs build/dev/civic-idle as it stands: with no sanitizer settings in the environment, the
// platform libraries' own leaks at exit must neither be reported nor fail the run.
TEST(DebugExecutable, RunsByHandWithoutSanitizerSettings)
{
    test::TempDir dir;
    const auto run = test::RunProcess(CIVIC_IDLE_EXE,
                                      "--screenshot " + test::Quoted(dir.Path() / "shot.png")
                                          + " --after 0.5 --width 360 --height 640 --data-dir "
                                          + test::Quoted(dir.Path() / "data"),
                                      300, "env -u LSAN_OPTIONS -u ASAN_OPTIONS");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("LeakSanitizer"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("Suppressions used"), std::string::npos) << run.Output;
}
