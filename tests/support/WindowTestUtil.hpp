#pragma once

#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace civic::test {

/// The window the game's window tests open, in pixels: half the reference canvas each way.
constexpr int WindowWidth = 540;
constexpr int WindowHeight = 960;

/// Whether each of the pixel's red, green and blue is within `tolerance` of the colour 0xRRGGBB.
inline bool NearColour(const engine::PngImage::Pixel& p, unsigned rgb, int tolerance)
{
    return std::abs(p[0] - static_cast<int>(rgb >> 16 & 0xFF)) <= tolerance
           && std::abs(p[1] - static_cast<int>(rgb >> 8 & 0xFF)) <= tolerance
           && std::abs(p[2] - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

/// When CIVIC_SCREENSHOT_DIR is set, the frame is kept there under `name` for the documentation.
inline void KeepScreenshot(engine::Application& app, const std::string& name)
{
    const char* folder = std::getenv("CIVIC_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    std::string error;
    EXPECT_TRUE(app.Display().SaveScreenshot(std::filesystem::path(folder) / name, &error)) << error;
}

/// The frame saved as `file` and read back; nothing, with the test failed for the reason, when
/// either step fails.
inline std::optional<engine::PngImage> Screenshot(engine::Application& app, const std::filesystem::path& file)
{
    std::string error;
    if (!app.Display().SaveScreenshot(file, &error)) {
        ADD_FAILURE() << "could not save " << file << ": " << error;
        return std::nullopt;
    }
    auto image = engine::PngImage::Load(file, &error);
    EXPECT_TRUE(image) << error;
    return image;
}

/// Fixture: the game's own content and the game in a WindowWidth × WindowHeight window, drawing
/// the game's art and saving into a temporary data folder, with its scenes registered.
class GameWindowTest : public ::testing::Test {
protected:
    /// Loads the content and opens the window; nothing is loaded into it yet. A test that needs an
    /// earlier save prepares `dir` before.
    void OpenWindow()
    {
        auto loaded = game::ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
        ASSERT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
        content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));

        engine::SdlPlatformOptions window;
        window.Width = WindowWidth;
        window.Height = WindowHeight;
        window.VSync = false;
        window.ArtFolder = std::filesystem::path(CIVIC_CONTENT_DIR) / "art";
        std::string error;
        auto platform = engine::CreateSdlPlatform(window, &error);
        ASSERT_TRUE(platform) << error;
        engine::ApplicationOptions options;
        options.DataFolder = dir.Path() / "data";
        options.Seed = 1;
        app = std::make_unique<engine::Application>(options, std::move(platform));
        game::RegisterGameScenes(*app, content);
    }

    /// A finger down on `point` (window pixels, y up) for two frames, then up for one.
    void Tap(engine::Vec2 point)
    {
        app->Inputs().FeedDown(0, point);
        app->StepFrames(2);
        app->Inputs().FeedUp(0, point);
        app->StepFrames(1);
    }

    TempDir dir;
    std::shared_ptr<const game::ContentDatabase> content;
    std::unique_ptr<engine::Application> app;
};

} // namespace civic::test
