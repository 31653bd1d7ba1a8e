#include "game/camera/CameraAdjuster.hpp"

#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/WorldTestUtil.hpp"
#include "game/camera/CameraTestRig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace civic::game {
namespace {

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

constexpr float Tolerance = 1e-4f;
constexpr const char* AlreadyVisible = "Popup is already fully visible - no adjustment needed";

/// The rig's camera shows x in [-2.5, 2.5] and y in [-5, 5]: a viewport unit is 5 world units
/// across and 10 up. The pop-up is one world unit square on a world-space canvas.
class CameraAdjusterTest : public test::CameraRig {
protected:
    CameraAdjusterTest()
    {
        canvas = &test::CreateWorldCanvas(App(), "Station Panel Canvas");
        auto* canvasRect = canvas->GetRectTransform();
        canvasRect->SetSizeDelta({100, 100});
        canvasRect->SetLocalScale({0.01f, 0.01f, 1});
        popup = &engine::CreateRect(*canvasRect, "Popup", {100, 100});
        adjuster = &App().CreateGameObject("Camera Adjuster").AddComponent<CameraAdjuster>();
        adjuster->SetCamera(camera);
    }

    void PlacePopup(Vec2 centre) { canvas->GetTransform().SetPosition({centre, 0}); }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* popup = nullptr;
    CameraAdjuster* adjuster = nullptr;
};

struct FitCase {
    const char* name;
    Vec2 popupCentre;
    Vec2 expectedShift;
    int cornersOffScreen;
};

TEST_F(CameraAdjusterTest, WithoutAGestureHandlerTheCameraJumpsByTheOverflowBeyondTheMargins)
{
    const std::vector<FitCase> cases = {
        // Top edge at viewport 0.9, 0.05 past the top margin: up by 0.05 × 2 × size.
        {"top", {0, 3.5f}, {0, 0.5f}, 0},
        // Right edge at 1.1, past the screen and 0.11 past the margin.
        {"right", {2.5f, 0}, {0.55f, 0}, 2},
        // Left edge at 0.005, half a margin in.
        {"left", {-1.975f, 0}, {-0.025f, 0}, 0},
        // Bottom edge at -0.1.
        {"bottom", {0, -5.5f}, {0, -1.1f}, 2},
        {"top right", {2.5f, 3.5f}, {0.55f, 0.5f}, 2},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->GetTransform().SetPosition({0, 0, -10});
        PlacePopup(c.popupCentre);
        log.Clear();
        adjuster->AdjustCameraToFitPopup(popup);
        const Vec3 moved = camera->GetTransform().Position();
        EXPECT_NEAR(moved.x, c.expectedShift.x, Tolerance);
        EXPECT_NEAR(moved.y, c.expectedShift.y, Tolerance);
        EXPECT_FLOAT_EQ(moved.z, -10);
        EXPECT_EQ(log.Count(LogLevel::Info, "Is false"), c.cornersOffScreen);
        EXPECT_EQ(log.Count(LogLevel::Info, AlreadyVisible), 0);
    }
}

TEST_F(CameraAdjusterTest, APopupInsideTheMarginsOrOnlyAHairOutsideLeavesTheCamera)
{
    for (auto [centre, reported] : std::vector<std::pair<Vec2, bool>>{{{0, 0}, true}, {{0, 3.0f + 0.005f * 0.5f}, false}}) {
        camera->GetTransform().SetPosition({0, 0, -10});
        PlacePopup(centre);
        log.Clear();
        adjuster->AdjustCameraToFitPopup(popup);
        EXPECT_EQ(camera->GetTransform().Position(), (Vec3{0, 0, -10}));
        EXPECT_EQ(log.Count(LogLevel::Info, AlreadyVisible), reported ? 1 : 0);
    }
}

TEST_F(CameraAdjusterTest, APopupOnAScreenOverlayIsNeverAdjusted)
{
    engine::Canvas& overlay = engine::CreateCanvas(App(), "HUD Overlay");
    engine::RectTransform& panel = engine::CreateRect(*overlay.GetRectTransform(), "Panel", {2000, 3000});
    log.Clear();
    adjuster->AdjustCameraToFitPopup(&panel);
    EXPECT_EQ(camera->GetTransform().Position(), (Vec3{0, 0, -10}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CameraAdjusterTest, AMissingPopupOrCameraIsReported)
{
    adjuster->AdjustCameraToFitPopup(nullptr);
    adjuster->SetCamera(nullptr);
    adjuster->AdjustCameraToFitPopup(popup);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot adjust camera: popup or camera is null"), 2);
}

TEST_F(CameraAdjusterTest, WithAGestureHandlerTheMoveIsAPanToTheShiftedPoint)
{
    adjuster->SetWorldMapCameraInputHandler(pinch);
    PlacePopup({0, 3.5f});
    adjuster->AdjustCameraToFitPopup(popup);
    EXPECT_TRUE(pinch->IsAnimating());
    EXPECT_EQ(camera->GetTransform().Position(), (Vec3{0, 0, -10})); // not at once
    Frames(7); // 0.1 s and a frame
    EXPECT_FALSE(pinch->IsAnimating());
    // Up by the overflow: a look-at-a-point pan would aim one unit below and leave the pop-up where
    // it was.
    EXPECT_NEAR(world->TravelCameraPosition.x, 0, Tolerance);
    EXPECT_NEAR(world->TravelCameraPosition.y, 0.5f, Tolerance);
    EXPECT_NEAR(CameraPosition().y, 0.5f, Tolerance);
}

/// The HUD on a screen overlay in pixels (reference resolution = the rig's screen): a bar along the
/// top 200 pixels tall whose badge hangs 50 pixels below it, and a bar along the bottom 100 tall.
class CameraAdjusterUnderAHud : public CameraAdjusterTest {
protected:
    CameraAdjusterUnderAHud()
    {
        engine::Canvas& overlay = engine::CreateCanvas(App(), "HUD Overlay");
        overlay.SetReferenceResolution(ScreenSize);
        auto& top = Bar(*overlay.GetRectTransform(), "Top", 1, 200);
        auto& badge = engine::CreateRect(top, "Badge", {60, 60});
        badge.SetAnchors({0.5f, 0}, {0.5f, 0});
        badge.SetPivot({0.5f, 1});
        badge.SetAnchoredPosition({0, 10}); // 60 tall: its bottom 50 below the bar
        auto& bottom = Bar(*overlay.GetRectTransform(), "Bottom", 0, 100);
        adjuster->SetCoveringElements({&top, &bottom});
    }

    static engine::RectTransform& Bar(engine::RectTransform& canvas, std::string name, float edge, float height)
    {
        auto& bar = engine::CreateRect(canvas, std::move(name), {0, height});
        bar.SetAnchors({0, edge}, {1, edge});
        bar.SetPivot({0.5f, edge});
        bar.SetAnchoredPosition({0, 0});
        return bar;
    }
};

TEST_F(CameraAdjusterUnderAHud, TheFreeAreaEndsAtTheHudsBandsPlusTheMargin)
{
    const engine::Rect free = adjuster->FreeViewportArea();
    EXPECT_NEAR(free.x, 0.01f, Tolerance);
    EXPECT_NEAR(free.width, 0.98f, Tolerance);
    // The badge reaches down to 1000 - 200 - 50 pixels; the bottom bar up to 100.
    EXPECT_NEAR(free.y, 0.1f + 0.01f, Tolerance);
    EXPECT_NEAR(free.y + free.height, 0.75f - 0.01f, Tolerance);

    // Without a HUD the margins alone remain.
    adjuster->SetCoveringElements({});
    const engine::Rect margins = adjuster->FreeViewportArea();
    EXPECT_NEAR(margins.y, 0.01f, Tolerance);
    EXPECT_NEAR(margins.y + margins.height, 0.85f, Tolerance);
}

TEST_F(CameraAdjusterUnderAHud, APopupUnderTheHudIsMovedClearOfIt)
{
    const std::vector<FitCase> cases = {
        // Top edge at viewport 0.85, 0.11 over the free area's top.
        {"under the top bar", {0, 3.0f}, {0, 1.1f}, 0},
        // Bottom edge at 0.05, 0.06 under the free area's bottom.
        {"under the bottom bar", {0, -4.0f}, {0, -0.6f}, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->GetTransform().SetPosition({0, 0, -10});
        PlacePopup(c.popupCentre);
        adjuster->AdjustCameraToFitPopup(popup);
        EXPECT_NEAR(CameraPosition().x, c.expectedShift.x, Tolerance);
        EXPECT_NEAR(CameraPosition().y, c.expectedShift.y, Tolerance);

        // Where the camera cannot go, the pop-up itself gives way by as much.
        camera->GetTransform().SetPosition({0, 0, -10});
        adjuster->KeepPopupInFreeArea(popup);
        EXPECT_EQ(CameraPosition(), (Vec3{0, 0, -10}));
        EXPECT_NEAR(popup->GetTransform().Position().y - c.popupCentre.y, -c.expectedShift.y, Tolerance);
        popup->GetTransform().SetLocalPosition({0, 0, 0});
    }
}

TEST_F(CameraAdjusterUnderAHud, APopupTallerThanTheFreeAreaWidensTheViewUntilItFits)
{
    adjuster->SetWorldMapCameraInputHandler(pinch);
    popup->SetSizeDelta({100, 800}); // 8 units: 0.8 of the view against 0.63 free
    PlacePopup({0, 0});
    adjuster->AdjustCameraToFitPopup(popup);
    Frames(8);
    EXPECT_NEAR(world->OrthographicSize, 5 * 0.8f / 0.63f, 1e-3f);
    const engine::Rect free = adjuster->FreeViewportArea();
    for (const Vec3& corner : popup->WorldCorners()) {
        const Vec3 viewport = camera->WorldToViewportPoint(corner);
        EXPECT_GE(viewport.y, free.y - Tolerance);
        EXPECT_LE(viewport.y, free.y + free.height + Tolerance);
    }
}

} // namespace
} // namespace civic::game
