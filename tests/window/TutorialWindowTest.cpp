#include "support/TutorialPlayer.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "game/save/SaveManager.hpp"
#include "game/tutorial/ElementHighlightController.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace civic;
using engine::PngImage;

namespace {

constexpr int Width = test::WindowWidth;
constexpr int Height = test::WindowHeight;

/// Pixels of `image` within `tolerance` of `rgb` in the box from (x0, y0) to (x1, y1), y down.
int CountNear(const PngImage& image, unsigned rgb, int tolerance, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(Height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(Width, x1); ++x)
            count += test::NearColour(image.At(x, y), rgb, tolerance) ? 1 : 0;
    return count;
}

class TutorialInWindow : public test::GameWindowTest {
protected:
    void SetUp() override { OpenWindow(); }

    /// Waits for the mayor of `step` with the city's camera off, which spares drawing the city in
    /// the frames nobody looks at, then draws one frame with it.
    bool FastForwardToMayor(test::TutorialPlayer& player, int step, double seconds)
    {
        engine::Camera* camera = engine::Camera::MainOf(*app);
        camera->SetEnabled(false);
        const bool came = player.WaitForMayor(step, seconds);
        camera->SetEnabled(true);
        app->StepFrames(1);
        return came;
    }

    /// The frame with the mayor of `step` standing: its suit in the middle of the bottom edge, the
    /// bubble above it and words in the bubble.
    void ExpectTheMayor(int step)
    {
        auto image = test::Screenshot(*app, dir.Path() / "step.png");
        ASSERT_TRUE(image);
        test::KeepScreenshot(*app, "tutorial-step-" + std::to_string(step) + ".png");
        EXPECT_GT(CountNear(*image, 0x34477A, 10, 170, Height - 60, 370, Height), 3000) << "the mayor's suit";
        EXPECT_GT(CountNear(*image, 0xFFFFFF, 6, 40, Height - 400, Width - 40, Height - 300), 10000) << "the bubble";
        EXPECT_GT(CountNear(*image, 0x2B2F4A, 40, 60, Height - 400, Width - 60, Height - 310), 300) << "its words";
    }
};

TEST_F(TutorialInWindow, EachOfTheFiveStepsIsIntroducedByTheMayor)
{
    app->LoadSceneNow(game::GameplaySceneIndex);
    test::TutorialPlayer player(*app);

    ASSERT_TRUE(FastForwardToMayor(player, 1, 30));
    ExpectTheMayor(1);
    ASSERT_TRUE(player.DismissMayor());
    test::KeepScreenshot(*app, "tutorial-step-1-pointer.png");
    ASSERT_TRUE(player.BuyAndOpen(player.StationOf(0)));

    ASSERT_TRUE(FastForwardToMayor(player, 2, 60));
    ExpectTheMayor(2);
    ASSERT_TRUE(player.PlaySecondStep());

    ASSERT_TRUE(FastForwardToMayor(player, 3, 60));
    ExpectTheMayor(3);
    ASSERT_TRUE(player.PlayThirdStep());

    ASSERT_TRUE(FastForwardToMayor(player, 4, 10));
    ExpectTheMayor(4);
    ASSERT_TRUE(player.PlayFourthStep());

    ASSERT_TRUE(FastForwardToMayor(player, 5, game::TutorialManager::FifthTutorialDelay + 10));
    ExpectTheMayor(5);
    ASSERT_TRUE(player.PlayFifthStep());
}

TEST_F(TutorialInWindow, AHighlightDimsTheCityAndRingsTheStation)
{
    game::SaveManager::SetFirstTimePassed();
    app->LoadSceneNow(game::GameplaySceneIndex);
    app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 1);
    auto highlights = app->FindObjectsOfType<game::ElementHighlightController>();
    ASSERT_EQ(highlights.size(), 1u);
    test::TutorialPlayer player(*app);
    const engine::Vec3 station = player.StationOf(0).GetTransform().Position();
    (void)highlights.front()->ShowOverlayAsync();
    (void)highlights.front()->ShowCircleAsync(station, {360, 360}, game::CoordinationSpace::World);
    app->StepSeconds(0.5);
    auto image = test::Screenshot(*app, dir.Path() / "highlight.png");
    ASSERT_TRUE(image);
    test::KeepScreenshot(*app, "tutorial-highlight.png");

    const engine::Vec2 point = engine::Camera::MainOf(*app)->WorldToScreenPoint(station).XY();
    const int x = static_cast<int>(point.x);
    const int y = Height - static_cast<int>(point.y);
    // The ring: 360 reference units across are 180 pixels, so gold about 85 pixels from the centre.
    EXPECT_GT(CountNear(*image, 0xFFC83D, 30, x - 100, y - 100, x + 100, y + 100), 1500) << "the gold ring";
    EXPECT_EQ(CountNear(*image, 0x8FD16A, 6, 0, 0, Width, Height), 0) << "no grass shows undimmed";
}

} // namespace
