#include "support/TestApp.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/video/VideoClip.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/media/AudioManager.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/media/VideoPanel.hpp"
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

constexpr int Width = test::WindowWidth;
constexpr int Height = test::WindowHeight;

/// Saves the frame into `folder` and loads it; kept under CIVIC_SCREENSHOT_DIR too, when set, for
/// the documentation.
std::optional<PngImage> Shot(engine::Application& app, const std::filesystem::path& folder, const std::string& name)
{
    auto image = test::Screenshot(app, folder / name);
    test::KeepScreenshot(app, name);
    return image;
}

/// Pixels of the toggle's area (top left, under the bars) near `rgb`.
int ToggleColourCount(const PngImage& image, unsigned rgb)
{
    int count = 0;
    for (int y = 128; y < 198; ++y)
        for (int x = 15; x < 85; ++x)
            count += test::NearColour(image.At(x, y), rgb, 24) ? 1 : 0;
    return count;
}

class AudioVideoWindow : public test::GameWindowTest {};

TEST_F(AudioVideoWindow, TheIntroPlaysOnAFirstLaunchAndTheToggleShowsBothStates)
{
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    app->LoadSceneNow(game::GameplaySceneIndex);

    // The title card, its star and type in.
    app->StepSeconds(1.5);
    auto intro = Shot(*app, dir.Path(), "intro-film.png");
    ASSERT_TRUE(intro);
    EXPECT_TRUE(test::NearColour(intro->At(10, 10), 0x14233A, 8)) << "the first card's colour covers the city";
    EXPECT_TRUE(test::NearColour(intro->At(530, 700), 0x14233A, 8));
    int gold = 0;
    for (int y = 380; y < 500; ++y)
        for (int x = 0; x < Width; ++x)
            gold += test::NearColour(intro->At(x, y), 0xFFC940, 30) ? 1 : 0;
    EXPECT_GT(gold, 2000) << "the title is drawn";

    app->StepSeconds(content->Media.IntroVideo->Length);
    ASSERT_FALSE(game::GameplayManager::Instance()->VideoPanel()->IsPlaying());

    // The first launch's tutorial keeps the toggle hidden; the next launch shows it.
    app->LoadSceneNow(game::GameplaySceneIndex);
    app->StepSeconds(game::GameplayManager::PreviewCameraDuration);
    auto on = Shot(*app, dir.Path(), "music-on.png");
    ASSERT_TRUE(on);
    EXPECT_GT(ToggleColourCount(*on, 0x7A5AF0), 150) << "the purple note of music on";

    // A tap on the toggle, as a finger would.
    const engine::Vec2 toggle{50, Height - 163.0f};
    app->Inputs().FeedDown(0, toggle);
    app->StepFrames(2);
    app->Inputs().FeedUp(0, toggle);
    app->StepSeconds(0.5);
    EXPECT_TRUE(game::AudioManager::Instance()->IsMusicMuted());
    auto off = Shot(*app, dir.Path(), "music-off.png");
    ASSERT_TRUE(off);
    EXPECT_LT(ToggleColourCount(*off, 0x7A5AF0), 20) << "no purple note once muted";
    EXPECT_GT(ToggleColourCount(*off, 0x9AA1B0), 150) << "the grey note of music off";
}

} // namespace
