#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include "engine/platform/sdl/PngImage.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

using namespace civic;
using engine::PngImage;

namespace {

/// Runs the game executable with `arguments`; the exit code, with its output appended to `output`.
int RunGame(const std::string& arguments, std::string& output)
{
    auto run = test::RunProcess(CIVIC_IDLE_EXE, arguments, 300);
    output += run.Output;
    return run.ExitCode;
}

::testing::AssertionResult Near(const PngImage& image, int x, int y, unsigned rgb)
{
    const auto p = image.At(x, y);
    const int want[3] = {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                         static_cast<int>(rgb & 0xff)};
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[static_cast<size_t>(c)] - want[c]) > 6)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ","
                                                 << int(p[1]) << "," << int(p[2]) << ", expected #" << std::hex << rgb;
    return ::testing::AssertionSuccess();
}

bool IsWhite(const PngImage::Pixel& p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }

} // namespace

TEST(BootScreenshot, ShowsTitleAndWaitingLoadingBar)
{
    test::TempDir dir;
    const auto shot = dir.Path() / "out.png";
    std::string output;
    const int code = RunGame("--screenshot '" + shot.string() + "' --after 0.5 --width 540 --height 960 --data-dir '"
                                 + (dir.Path() / "data").string() + "'",
                             output);
    ASSERT_EQ(code, 0) << output;

    std::string error;
    auto image = PngImage::Load(shot, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);

    // The canvas is half the 1080×1920 reference here. At 0.5 s the ads service (0.5 s to start)
    // is not ready yet, so the bar shows its starting share 0.3 / 1.5 of 385 pixels from x = 77.
    EXPECT_TRUE(Near(*image, 10, 10, 0x1D3B5E)) << "upper sky";
    EXPECT_TRUE(Near(*image, 10, 500, 0x17304D)) << "lower sky";
    EXPECT_TRUE(Near(*image, 270, 950, 0x0B1A2A)) << "ground";
    EXPECT_TRUE(Near(*image, 100, 555, 0x4CD08A)) << "filled part of the bar";
    EXPECT_TRUE(Near(*image, 200, 555, 0x243E5E)) << "empty part of the bar";
    EXPECT_TRUE(Near(*image, 400, 555, 0x243E5E)) << "empty part of the bar";

    // The title: white type across the middle of the band at y 205..315.
    int white = 0, whiteLeft = 0, whiteRight = 0;
    for (int y = 205; y < 315; ++y)
        for (int x = 0; x < 540; ++x)
            if (IsWhite(image->At(x, y))) {
                ++white;
                (x < 270 ? whiteLeft : whiteRight)++;
            }
    EXPECT_GT(white, 2000) << "no title drawn";
    EXPECT_GT(whiteLeft, white / 4) << "title not centred";
    EXPECT_GT(whiteRight, white / 4) << "title not centred";
}

TEST(BootScreenshot, GameplaySceneFollowsTheBootScene)
{
    test::TempDir dir;
    const auto shot = dir.Path() / "later.png";
    std::string output;
    // Late enough for the first launch's intro film and the camera's preview pan over the city to
    // have ended, and the tutorial's mayor to greet the player.
    const int code = RunGame("--screenshot '" + shot.string() + "' --after 14 --ads-init-seconds 0.2 --width 540 "
                                 "--height 960 --data-dir '" + (dir.Path() / "data").string() + "'",
                             output);
    ASSERT_EQ(code, 0) << output;
    std::string error;
    auto image = PngImage::Load(shot, &error);
    ASSERT_TRUE(image) << error;
    // The mayor stands in the middle of the bottom edge, over the dimmed city.
    EXPECT_TRUE(Near(*image, 220, 950, 0x34477A)) << "the mayor's suit, not the boot screen";
}

TEST(BootScreenshot, FailedScreenshotIsAnError)
{
    test::TempDir dir;
    std::string output;
    const int code = RunGame("--screenshot '" + (dir.Path() / "no-such-folder" / "x" / "out.png").string()
                                 + "' --after 0.1 --width 540 --height 960 --data-dir '" + (dir.Path() / "data").string()
                                 + "'",
                             output);
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("could not save the screenshot"), std::string::npos) << output;
}
