#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/world/Camera.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "engine/video/VideoClip.hpp"
#include "game/flow/GameplayManager.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/hud/TopPanelUI.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/traffic/Zone.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

using namespace civic;
using engine::PngImage;

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

/// Runs the game executable with `arguments`; the exit code, with its output appended to `output`.
int RunGame(const std::string& arguments, std::string& output)
{
    auto run = test::RunProcess(CIVIC_IDLE_EXE, arguments, 300);
    output += run.Output;
    return run.ExitCode;
}

bool IsGrass(const PngImage::Pixel& p)
{
    return std::abs(p[0] - 0x8F) <= 6 && std::abs(p[1] - 0xD1) <= 6 && std::abs(p[2] - 0x6A) <= 6;
}

/// When CIVIC_SCREENSHOT_DIR is set, the frame is kept there under `name` for the documentation.
void KeepScreenshot(engine::Application& app, const std::string& name)
{
    const char* folder = std::getenv("CIVIC_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    std::string error;
    EXPECT_TRUE(app.Display().SaveScreenshot(std::filesystem::path(folder) / name, &error)) << error;
}

} // namespace

TEST(GameplayWindow, TheCityIsDrawnNotJustTheBackground)
{
    test::TempDir dir;
    const auto shot = dir.Path() / "city.png";
    std::string output;
    // Past the first launch's intro film and the preview pan.
    const int code = RunGame("--screenshot '" + shot.string() + "' --after 14 --ads-init-seconds 0.2 --width 540 "
                                 "--height 960 --seed 1 --data-dir '" + (dir.Path() / "data").string() + "'",
                             output);
    ASSERT_EQ(code, 0) << output;
    std::string error;
    auto image = PngImage::Load(shot, &error);
    ASSERT_TRUE(image) << error;

    // Buildings, houses, the car, the top bar and the level bar bring many colours over the grass.
    std::set<int> colours;
    int notGrass = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const auto p = image->At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            if (!IsGrass(p))
                ++notGrass;
        }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(notGrass, Width * Height / 10) << "little besides the grass is drawn";
}

class GameplayInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto loaded = game::ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
        ASSERT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
        content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));

        engine::SdlPlatformOptions window;
        window.Width = Width;
        window.Height = Height;
        window.VSync = false;
        window.ArtFolder = std::filesystem::path(CIVIC_CONTENT_DIR) / "art";
        std::string error;
        auto platform = engine::CreateSdlPlatform(window, &error);
        ASSERT_TRUE(platform) << error;
        engine::ApplicationOptions options;
        options.DataFolder = dir.Path() / "data";
        options.Seed = 1;
        app = std::make_unique<engine::Application>(options, std::move(platform));
        game::RegisterGameScenes(*app);
        game::GameplayScene::Register(*app, content);
        app->LoadSceneNow(game::GameplaySceneIndex);
    }

    void Tap(engine::Vec2 point)
    {
        app->Inputs().FeedDown(0, point);
        app->StepFrames(2);
        app->Inputs().FeedUp(0, point);
        app->StepFrames(1);
    }

    test::TempDir dir;
    std::shared_ptr<const game::ContentDatabase> content;
    std::unique_ptr<engine::Application> app;
};

TEST_F(GameplayInWindow, TopPanelShowsTheWalletAndATapOnTheFirstStationOpensItsPanel)
{
    ASSERT_TRUE(app);
    // A first launch: past the intro film and the preview pan.
    app->StepSeconds(content->Media.IntroVideo->Length + game::GameplayManager::PreviewCameraDuration + 1);
    KeepScreenshot(*app, "city-start.png");

    auto* manager = game::GameplayManager::Instance();
    auto panels = app->FindObjectsOfType<game::TopPanelUI>(true);
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_TRUE(panels.front()->CashItemUI());
    EXPECT_EQ(panels.front()->CashItemUI()->CurrencyAmountText()->GetText(),
              game::NumberFormatter::StringFormat(manager->CurrencyAmount()));

    game::StationPlace* station = manager->Zones().front()->StationPlace();
    ASSERT_TRUE(station);
    game::StationPanelUI* panel = manager->StationPanel();
    ASSERT_TRUE(panel);
    const engine::CanvasGroup* group = panel->GetElements().StationPlaceArea.Get();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);

    const engine::Camera* camera = engine::Camera::MainOf(*app);
    ASSERT_TRUE(camera);
    engine::Vec2 point = camera->WorldToScreenPoint(station->GetTransform().Position()).XY();
    // The station may stand at the view's edge; its touch area reaches inside.
    point.x = std::clamp(point.x, 4.0f, Width - 4.0f);
    point.y = std::clamp(point.y, 4.0f, Height - 4.0f);
    Tap(point);
    app->StepSeconds(0.5);
    EXPECT_EQ(panel->StationPlace(), station);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    KeepScreenshot(*app, "station-panel.png");

    // Buying from the panel puts the station's cars on the roads.
    if (panel->OnUnlockButtonPressed()) {
        app->StepSeconds(12);
        EXPECT_EQ(panels.front()->CashItemUI()->CurrencyAmountText()->GetText(),
                  game::NumberFormatter::StringFormat(manager->CurrencyAmount()));
        KeepScreenshot(*app, "city-later.png");

        // Reopened, the panel shows the bought station: level, stars and the upgrade button. The
        // first touch after buying opens the station's box.
        station->OnStationTouched();
        app->StepSeconds(0.5);
        if (!panel->IsOpen()) {
            station->OnStationTouched();
            app->StepSeconds(0.5);
        }
        EXPECT_TRUE(panel->IsOpen());
        KeepScreenshot(*app, "station-panel-upgrade.png");
    }
}
