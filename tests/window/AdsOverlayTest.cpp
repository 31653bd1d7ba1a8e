#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "game/scenes/GameScenes.hpp"
#include "support/StandInScenes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace civic;

namespace {

int Luma(const engine::PngImage::Pixel& p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

} // namespace

TEST(AdsOverlay, CoversTheGameWhileTheVideoPlays)
{
    test::TempDir dir;
    engine::SdlPlatformOptions window;
    window.Width = 540;
    window.Height = 960;
    window.VSync = false;
    std::string error;
    auto platform = engine::CreateSdlPlatform(window, &error);
    ASSERT_TRUE(platform) << error;

    engine::ApplicationOptions options;
    options.DataFolder = dir.Path() / "data";
    options.AdsInitSeconds = 0;
    options.AdsVideoSeconds = 3;
    engine::Application app(options, std::move(platform));
    test::RegisterBootAndStandInGameplay(app);
    app.LoadSceneNow(game::BootSceneIndex);
    app.StepSeconds(2.5);
    ASSERT_EQ(app.ActiveSceneIndex(), game::GameplaySceneIndex);

    auto* ads = app.GetSystem<engine::AdsService>();
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo("claim_double_reward");
    app.StepSeconds(1.2); // 1.8 s left: the overlay shows 2
    const auto during = dir.Path() / "during.png";
    ASSERT_TRUE(app.Display().SaveScreenshot(during, &error)) << error;
    app.StepSeconds(2);
    ASSERT_FALSE(ads->IsShowingVideo());
    const auto after = dir.Path() / "after.png";
    ASSERT_TRUE(app.Display().SaveScreenshot(after, &error)) << error;

    auto covered = engine::PngImage::Load(during, &error);
    ASSERT_TRUE(covered) << error;
    auto game = engine::PngImage::Load(after, &error);
    ASSERT_TRUE(game) << error;

    // The stand-in's pale page fills the screen; the overlay dims it away.
    EXPECT_GT(Luma(game->At(270, 420)), 200);
    EXPECT_LT(Luma(covered->At(270, 620)), 40);
    EXPECT_LT(Luma(covered->At(10, 10)), 40);
    // The count and title are drawn over the dim: bright pixels in the upper half of the screen.
    int bright = 0;
    for (int y = 200; y < 620; ++y)
        for (int x = 0; x < 540; ++x)
            if (Luma(covered->At(x, y)) > 150)
                ++bright;
    EXPECT_GT(bright, 2000);
}
