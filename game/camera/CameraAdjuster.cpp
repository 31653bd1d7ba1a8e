#include "game/camera/CameraAdjuster.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/camera/Camera.hpp"
#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace civic::game {
namespace {

/// Grows `box` (screen pixels) by the rectangle of `rect` and of every element under it: a HUD
/// element's art may reach past its own rectangle (the level bar's coins do).
void AddScreenBounds(const engine::RectTransform& rect, const engine::Canvas& canvas, engine::Vec2& low,
                     engine::Vec2& high)
{
    for (const engine::Vec3& corner : rect.WorldCorners()) {
        const engine::Vec2 screen = canvas.WorldToScreenPoint(corner);
        low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
        high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
    }
    for (const engine::Transform* child : rect.Children())
        if (const auto* childRect = dynamic_cast<const engine::RectTransform*>(child))
            AddScreenBounds(*childRect, canvas, low, high);
}

/// The least move of the span [low, high] into [from, to]; a span longer than the room keeps its
/// `high` end at `to`.
float ShiftInto(float low, float high, float from, float to)
{
    if (high - low > to - from)
        return to - high;
    if (low < from)
        return from - low;
    if (high > to)
        return to - high;
    return 0;
}

} // namespace

std::pair<float, float> CameraAdjuster::HudBands() const
{
    float top = 1;
    float bottom = 0;
    const engine::Camera* camera = _camera.Get();
    if (!camera)
        return {top, bottom};
    for (const auto& element : _coveringElements) {
        const engine::RectTransform* rect = element.Get();
        const engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
        if (!canvas)
            continue;
        engine::Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        engine::Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        AddScreenBounds(*rect, *canvas, low, high);
        const float lowY = camera->ScreenToViewportPoint({low, 0}).y;
        const float highY = camera->ScreenToViewportPoint({high, 0}).y;
        if (lowY + highY >= 1)
            top = std::min(top, lowY);
        else
            bottom = std::max(bottom, highY);
    }
    return {top, bottom};
}

engine::Rect CameraAdjuster::FreeViewportArea() const
{
    const auto [hudTop, hudBottom] = HudBands();
    const float left = _leftMargin;
    const float right = 1 - _rightMargin;
    const float bottom = std::max(_bottomMargin, hudBottom > 0 ? hudBottom + _bottomMargin : 0.0f);
    const float top = std::min(1 - _topMargin, hudTop < 1 ? hudTop - _bottomMargin : 1.0f);
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

float CameraAdjuster::MaxOrthographicSize()
{
    WorldMapCameraPinchZoom* handler = _worldMapCameraInputHandler.Get();
    WorldMapCameraController* controller = handler ? handler->Controller() : nullptr;
    const WorldData* world = controller ? controller->WorldData() : nullptr;
    return world ? world->MaxOrthographicSize : std::numeric_limits<float>::max();
}

std::optional<engine::Rect> CameraAdjuster::ViewportRect(const engine::RectTransform& popup, bool logHidden) const
{
    const engine::Canvas* canvas = popup.RootCanvas();
    if (!canvas || canvas->RenderMode() == engine::CanvasRenderMode::ScreenSpaceOverlay)
        return std::nullopt;
    if (logHidden)
        for (const engine::Vec3& corner : popup.WorldCorners()) {
            const engine::Vec3 viewport = _camera->WorldToViewportPoint(corner);
            if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
                engine::Log::Info("Is false", this);
        }
    // Everything the pop-up shows counts, its rim and the texts that rise over it included.
    engine::Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    engine::Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    AddScreenBounds(popup, *canvas, low, high);
    const engine::Vec3 min = _camera->ScreenToViewportPoint({low, 0});
    const engine::Vec3 max = _camera->ScreenToViewportPoint({high, 0});
    return engine::Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

void CameraAdjuster::AdjustCameraToFitPopup(engine::RectTransform* popupRectTransform)
{
    engine::Camera* camera = _camera.Get();
    if (!popupRectTransform || !camera) {
        engine::Log::Warning("Cannot adjust camera: popup or camera is null", this);
        return;
    }
    const std::optional<engine::Rect> popup = ViewportRect(*popupRectTransform, true);
    if (!popup)
        return;
    const engine::Rect free = FreeViewportArea();
    const bool fullyVisible = popup->x >= 0 && popup->y >= 0 && popup->x + popup->width <= 1
                           && popup->y + popup->height <= 1;
    if (fullyVisible && popup->x >= free.x && popup->x + popup->width <= free.x + free.width && popup->y >= free.y
        && popup->y + popup->height <= free.y + free.height) {
        engine::Log::Info("Popup is already fully visible - no adjustment needed", this);
        return;
    }

    // A pop-up bigger than the free area (the player has zoomed in close) needs the view widened
    // first; viewport points then draw towards the centre by size ÷ new size.
    const float size = camera->OrthographicSize();
    const float widen = std::max({1.0f, free.width > 0 ? popup->width / free.width : 1.0f,
                                  free.height > 0 ? popup->height / free.height : 1.0f});
    const float newSize = std::min(size * widen, std::max(size, MaxOrthographicSize()));
    const float ratio = size / newSize;
    const auto toNewView = [ratio](float v) { return 0.5f + (v - 0.5f) * ratio; };
    const float minX = toNewView(popup->x);
    const float maxX = toNewView(popup->x + popup->width);
    const float minY = toNewView(popup->y);
    const float maxY = toNewView(popup->y + popup->height);

    const float viewHeight = 2 * newSize;
    const float viewWidth = viewHeight * camera->Aspect();
    const float shiftX = -ShiftInto(minX, maxX, free.x, free.x + free.width) * viewWidth;
    const float shiftY = -ShiftInto(minY, maxY, free.y, free.y + free.height) * viewHeight;
    const bool zooms = newSize > size;
    if (std::fabs(shiftX) < MinimumShift && std::fabs(shiftY) < MinimumShift && !zooms)
        return;

    engine::Transform& cameraTransform = camera->GetTransform();
    const engine::Vec3 shift{shiftX, shiftY, 0};
    WorldMapCameraPinchZoom* handler = _worldMapCameraInputHandler.Get();
    WorldMapCameraController* controller = handler ? handler->Controller() : nullptr;
    WorldData* world = controller ? controller->WorldData() : nullptr;
    if (handler && world) {
        if (zooms)
            handler->PlayFocusSequence(newSize, PanDuration, PanEase);
        // From the wanted position to the shifted one, not the look-at-a-point pan, which would aim
        // one unit below the point.
        handler->LookAtPositionSmooth(world->TravelCameraPosition, world->TravelCameraPosition + shift, PanDuration,
                                      PanEase);
    } else {
        cameraTransform.SetPosition(cameraTransform.Position() + shift);
        camera->SetOrthographicSize(newSize);
    }
}

void CameraAdjuster::KeepPopupInFreeArea(engine::RectTransform* popupRectTransform)
{
    engine::Camera* camera = _camera.Get();
    if (!popupRectTransform || !camera)
        return;
    const std::optional<engine::Rect> popup = ViewportRect(*popupRectTransform, false);
    if (!popup)
        return;
    const engine::Rect free = FreeViewportArea();
    const float viewHeight = 2 * camera->OrthographicSize();
    const float viewWidth = viewHeight * camera->Aspect();
    const engine::Vec3 shift{ShiftInto(popup->x, popup->x + popup->width, free.x, free.x + free.width) * viewWidth,
                             ShiftInto(popup->y, popup->y + popup->height, free.y, free.y + free.height) * viewHeight,
                             0};
    if (shift.x == 0 && shift.y == 0)
        return;
    popupRectTransform->SetPosition(popupRectTransform->Position() + shift);
}

} // namespace civic::game
