#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/video/VideoClip.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/flow/AudioManager.hpp"
#include "game/flow/GameplayManager.hpp"
#include "game/flow/SoundToggle.hpp"
#include "game/flow/VideoPanel.hpp"
#include "game/scenes/AudioVideoLayout.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

using namespace civic;
using engine::PngImage;

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

/// Saves the frame (under CIVIC_SCREENSHOT_DIR too, when set, for the documentation) and loads it.
std::optional<PngImage> Shot(engine::Application& app, const std::filesystem::path& folder, const std::string& name)
{
    std::string error;
    EXPECT_TRUE(app.Display().SaveScreenshot(folder / name, &error)) << error;
    if (const char* keep = std::getenv("CIVIC_SCREENSHOT_DIR"); keep && *keep) {
        EXPECT_TRUE(app.Display().SaveScreenshot(std::filesystem::path(keep) / name, &error)) << error;
    }
    auto image = PngImage::Load(folder / name, &error);
    EXPECT_TRUE(image) << error;
    return image;
}

bool Near(const PngImage::Pixel& p, unsigned rgb, int tolerance = 8)
{
    return std::abs(p[0] - static_cast<int>(rgb >> 16 & 0xFF)) <= tolerance
           && std::abs(p[1] - static_cast<int>(rgb >> 8 & 0xFF)) <= tolerance
           && std::abs(p[2] - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

/// Pixels of the toggle's area (top left, under the bars) near `rgb`.
int ToggleColourCount(const PngImage& image, unsigned rgb)
{
    int count = 0;
    for (int y = 128; y < 198; ++y)
        for (int x = 15; x < 85; ++x)
            count += Near(image.At(x, y), rgb, 24) ? 1 : 0;
    return count;
}

TEST(AudioVideoWindow, TheIntroPlaysOnAFirstLaunchAndTheToggleShowsBothStates)
{
    auto loaded = game::ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    ASSERT_TRUE(loaded.Succeeded());
    auto content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));
    engine::SdlPlatformOptions window;
    window.Width = Width;
    window.Height = Height;
    window.VSync = false;
    window.ArtFolder = std::filesystem::path(CIVIC_CONTENT_DIR) / "art";
    std::string error;
    auto platform = engine::CreateSdlPlatform(window, &error);
    ASSERT_TRUE(platform) << error;
    test::TempDir dir;
    engine::ApplicationOptions options;
    options.DataFolder = dir.Path() / "data";
    engine::Application app(options, std::move(platform));
    game::RegisterGameScenes(app);
    game::GameplayScene::Register(app, content);
    app.LoadSceneNow(game::GameplaySceneIndex);

    // The title card, its star and type in.
    app.StepSeconds(1.5);
    auto intro = Shot(app, dir.Path(), "intro-film.png");
    ASSERT_TRUE(intro);
    EXPECT_TRUE(Near(intro->At(10, 10), 0x14233A)) << "the first card's colour covers the city";
    EXPECT_TRUE(Near(intro->At(530, 700), 0x14233A));
    int gold = 0;
    for (int y = 380; y < 500; ++y)
        for (int x = 0; x < Width; ++x)
            gold += Near(intro->At(x, y), 0xFFC940, 30) ? 1 : 0;
    EXPECT_GT(gold, 2000) << "the title is drawn";

    app.StepSeconds(content->Media.IntroVideo->Length + game::GameplayManager::PreviewCameraDuration);
    ASSERT_FALSE(game::GameplayManager::Instance()->VideoPanel()->IsPlaying());
    auto on = Shot(app, dir.Path(), "music-on.png");
    ASSERT_TRUE(on);
    EXPECT_GT(ToggleColourCount(*on, 0x7A5AF0), 150) << "the purple note of music on";

    // A tap on the toggle, as a finger would.
    const engine::Vec2 toggle{50, Height - 163.0f};
    app.Inputs().FeedDown(0, toggle);
    app.StepFrames(2);
    app.Inputs().FeedUp(0, toggle);
    app.StepSeconds(0.5);
    EXPECT_TRUE(game::AudioManager::Instance()->IsMusicMuted());
    auto off = Shot(app, dir.Path(), "music-off.png");
    ASSERT_TRUE(off);
    EXPECT_LT(ToggleColourCount(*off, 0x7A5AF0), 20) << "no purple note once muted";
    EXPECT_GT(ToggleColourCount(*off, 0x9AA1B0), 150) << "the grey note of music off";
}

} // namespace
