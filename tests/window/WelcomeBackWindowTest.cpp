#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/Clock.hpp"
#include "engine/Input.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/DoubleIncomeRewardButton.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/ads/RewardedVideoButton.hpp"
#include "game/save/SaveManager.hpp"
#include "game/offline/WelcomeBackMenu.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace civic;
using namespace std::chrono_literals;
using engine::PngImage;

namespace {

constexpr int Width = test::WindowWidth;
constexpr int Height = test::WindowHeight;

/// Leaves `folder` as the save of a game played before and last seen `away` ago.
void SeedLaterLaunch(const std::filesystem::path& folder, std::chrono::seconds away)
{
    engine::ApplicationOptions options;
    options.DataFolder = folder;
    engine::Application app(options, std::make_unique<engine::HeadlessPlatform>());
    app.Wall().Set(engine::Clock::UtcNow() - away);
    game::SaveManager::SaveLastLoginTime();
    game::SaveManager::SetFirstTimePassed();
}

bool IsCardCream(const PngImage::Pixel& p) { return test::NearColour(p, 0xFFF6E6, 6); }

} // namespace

TEST(WelcomeBackWindow, ALaterLaunchShowsThePopUpWithTheHourAway)
{
    test::TempDir dir;
    const auto data = dir.Path() / "data";
    SeedLaterLaunch(data, 1h);
    const auto shot = dir.Path() / "welcome-back.png";
    auto run = test::RunProcess(CIVIC_IDLE_EXE,
                                "--screenshot " + test::Quoted(shot) + " --after 2 --log-level info --ads-init-seconds 0.2 --width 540 "
                                    "--height 960 --seed 1 --data-dir " + test::Quoted(data),
                                300);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Time Since Last Login: 01:00:0"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("Total income: "), std::string::npos) << run.Output;

    std::string error;
    auto image = PngImage::Load(shot, &error);
    ASSERT_TRUE(image) << error;
    // The card fills the middle of the screen.
    int cream = 0;
    int total = 0;
    for (int y = Height * 3 / 10; y < Height * 7 / 10; y += 2)
        for (int x = Width / 5; x < Width * 4 / 5; x += 2, ++total)
            if (IsCardCream(image->At(x, y)))
                ++cream;
    EXPECT_GT(cream, total / 5) << "the pop-up's card is not on screen";
    if (const char* folder = std::getenv("CIVIC_SCREENSHOT_DIR"); folder && *folder)
        std::filesystem::copy_file(shot, std::filesystem::path(folder) / "welcome-back.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

class BoostInWindow : public test::GameWindowTest {
protected:
    void SetUp() override
    {
        SeedLaterLaunch(dir.Path() / "data", 2h);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        // The boot scene would start the ads service and route its rewards; this starts on the city.
        auto* ads = app->GetSystem<engine::AdsService>();
        ads->AddRewardedListener(&game::LoadScene::OnRewarded);
        ads->Initialize();
        app->LoadSceneNow(game::GameplaySceneIndex);
    }

    void Tap(const engine::Component& element)
    {
        GameWindowTest::Tap(test::ScreenPointOf(*element.GetGameObject().GetTransformAs<engine::RectTransform>()));
    }

    game::RewardedVideoButton* VideoButton(std::string_view placement)
    {
        for (auto* button : app->FindObjectsOfType<game::RewardedVideoButton>())
            if (button->Placement() == placement)
                return button;
        return nullptr;
    }
};

TEST_F(BoostInWindow, DoubledWelcomeBackThenTheBoostButtonCountsDown)
{
    ASSERT_TRUE(app);
    app->StepSeconds(1);
    auto* manager = game::GameplayManager::Instance();
    game::WelcomeBackMenu* menu = manager->WelcomeBackMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->IsOfferOpen()) << "two hours away";
    EXPECT_EQ(menu->TimeText()->GetText(), "2h/3h");
    test::KeepScreenshot(*app, "welcome-back-window.png");

    // The doubled claim: the video plays, its reward pays twice the offer and the pop-up fades.
    const double cash = manager->CurrencyAmount();
    const double offer = menu->EarnedMoney();
    game::RewardedVideoButton* twice = VideoButton(game::LoadScene::ClaimDoubleRewardPlacement);
    ASSERT_TRUE(twice);
    Tap(*twice);
    app->StepFrames(3);
    EXPECT_TRUE(menu->IsRewardClaimed());
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), cash + std::round(offer * 2));
    app->StepSeconds(1);
    EXPECT_FALSE(menu->Panel()->IsVisible());

    // The boost: the HUD button plays its video and then counts the five minutes down.
    game::RewardedVideoButton* boost = VideoButton(game::LoadScene::MultiplierTimerRewardPlacement);
    ASSERT_TRUE(boost);
    Tap(*boost);
    app->StepFrames(3);
    ASSERT_TRUE(game::AdsManager::Instance()->IsTimerRunning());
    EXPECT_FLOAT_EQ(manager->RevenueMultiplier(), 2);
    app->StepSeconds(3);
    auto* countdown = boost->GetComponent<game::DoubleIncomeRewardButton>();
    ASSERT_TRUE(countdown);
    EXPECT_EQ(countdown->TimerText()->GetText(), "04:56");
    EXPECT_GT(countdown->FillImage()->FillAmount(), 0);
    test::KeepScreenshot(*app, "boost-button.png");
}
