#include "game/camera/CameraAdjuster.hpp"

#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/camera/Camera.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"

#include <algorithm>
#include <cmath>

namespace civic::game {

void CameraAdjuster::AdjustCameraToFitPopup(engine::RectTransform* popupRectTransform)
{
    engine::Camera* camera = _camera.Get();
    if (!popupRectTransform || !camera) {
        engine::Log::Warning("Cannot adjust camera: popup or camera is null", this);
        return;
    }
    const auto corners = popupRectTransform->WorldCorners();
    const engine::Canvas* canvas = popupRectTransform->RootCanvas();
    if (canvas && canvas->RenderMode() == engine::CanvasRenderMode::ScreenSpaceOverlay)
        return;

    bool fullyVisible = true;
    float minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (const engine::Vec3& corner : corners) {
        const engine::Vec3 viewport = camera->WorldToViewportPoint(corner);
        if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) {
            engine::Log::Info("Is false", this);
            fullyVisible = false;
        }
        minX = std::min(minX, viewport.x);
        maxX = std::max(maxX, viewport.x);
        minY = std::min(minY, viewport.y);
        maxY = std::max(maxY, viewport.y);
    }
    if (fullyVisible && minX >= _leftMargin && maxX <= 1 - _rightMargin && minY >= _bottomMargin
        && maxY <= 1 - _topMargin) {
        engine::Log::Info("Popup is already fully visible - no adjustment needed", this);
        return;
    }

    const float viewHeight = 2 * camera->OrthographicSize();
    const float viewWidth = viewHeight * camera->Aspect();
    float shiftX = 0;
    if (minX < _leftMargin)
        shiftX = -(_leftMargin - minX) * viewWidth;
    else if (maxX > 1 - _rightMargin)
        shiftX = (maxX - (1 - _rightMargin)) * viewWidth;
    float shiftY = 0;
    if (minY < _bottomMargin)
        shiftY = -(_bottomMargin - minY) * viewHeight;
    else if (maxY > 1 - _topMargin)
        shiftY = (maxY - (1 - _topMargin)) * viewHeight;
    if (std::fabs(shiftX) < MinimumShift && std::fabs(shiftY) < MinimumShift)
        return;

    engine::Transform& cameraTransform = camera->GetTransform();
    const engine::Vec3 target = cameraTransform.Position() + engine::Vec3{shiftX, shiftY, 0};
    if (WorldMapCameraPinchZoom* handler = _worldMapCameraInputHandler.Get())
        handler->LookAtPositionSmooth(target, PanDuration, PanEase);
    else
        cameraTransform.SetPosition(target);
}

} // namespace civic::game
