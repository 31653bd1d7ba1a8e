#pragma once

#include "engine/Application.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/camera/Camera.hpp"
#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/input/CanvasRaycaster.hpp"
#include "support/UiTestUtil.hpp"

#include <memory>
#include <string>

namespace civic::test {

/// A 500×1000 screen; the world-map camera object (camera tagged main, controller and gestures)
/// on a large city record (zoom 1…10, size 5, limit ±100 around the origin); a HUD canvas with one
/// button along the bottom (screen y below 200) and the canvas raycaster that knows it.
class CameraRig : public UiTest {
protected:
    static constexpr engine::Vec2 ScreenSize{500, 1000};
    static constexpr engine::Vec2 Centre{250, 500};

    CameraRig()
    {
        Resize(ScreenSize);
        auto& cameraObject = App().CreateGameObject("World Map Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetTag(std::string(engine::Camera::MainCameraTag));
        controller = &cameraObject.AddComponent<game::WorldMapCameraController>();
        pinch = &cameraObject.AddComponent<game::WorldMapCameraPinchZoom>();
        controller->SetTrevelCamera(camera);
        world = std::make_shared<game::WorldData>();
        world->MinOrthographicSize = 1;
        world->MaxOrthographicSize = 10;
        world->OrthographicSize = 5;
        world->WorldLimit = {-100, -100, 200, 200};
        controller->SetupWorld(world);

        engine::Canvas& hud = engine::CreateCanvas(App(), "HUD");
        button = &engine::CreateButton(*hud.GetRectTransform(), "Shop", "Shop");
        auto* rect = button->GetGameObject().GetTransformAs<engine::RectTransform>();
        rect->SetSizeDelta({1000, 200});
        rect->SetAnchoredPosition({0, -800});
        App().CreateGameObject("Canvas Raycaster").AddComponent<game::CanvasRaycaster>();
        Frames(1);
    }

    engine::Vec3 CameraPosition() const { return camera->GetTransform().Position(); }
    engine::Vec2 ButtonPoint() const
    {
        return ScreenPointOf(*button->GetGameObject().GetTransformAs<engine::RectTransform>());
    }
    /// The world point under a screen point as the camera shows it now.
    engine::Vec2 WorldUnder(engine::Vec2 screenPoint) const { return camera->ScreenToWorldPoint({screenPoint, 0}).XY(); }

    /// Both fingers land in one frame.
    void PressTwo(engine::Vec2 a, engine::Vec2 b)
    {
        App().Inputs().FeedDown(0, a);
        App().Inputs().FeedDown(1, b);
        App().Step();
    }
    void MoveTwo(engine::Vec2 a, engine::Vec2 b)
    {
        App().Inputs().FeedMove(0, a);
        App().Inputs().FeedMove(1, b);
        App().Step();
    }
    void ReleaseTwo(engine::Vec2 a, engine::Vec2 b)
    {
        App().Inputs().FeedUp(0, a);
        App().Inputs().FeedUp(1, b);
        App().Step();
    }

    engine::Camera* camera = nullptr;
    game::WorldMapCameraController* controller = nullptr;
    game::WorldMapCameraPinchZoom* pinch = nullptr;
    std::shared_ptr<game::WorldData> world;
    engine::Button* button = nullptr;
};

} // namespace civic::test
