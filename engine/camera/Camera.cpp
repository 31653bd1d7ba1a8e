#include "engine/camera/Camera.hpp"

#include "engine/Application.hpp"
#include "engine/camera/CameraRegistry.hpp"

namespace civic::engine {

Camera* Camera::Main()
{
    const Application* app = Application::Current();
    return app ? MainOf(*app) : nullptr;
}

Camera* Camera::MainOf(const Application& app)
{
    const auto* registry = app.GetSystem<CameraRegistry>();
    return registry ? registry->Main() : nullptr;
}

Vec2 Camera::OutputSize() const { return App().Display().GetRenderer().OutputSize(); }

int Camera::PixelWidth() const { return static_cast<int>(OutputSize().x); }

int Camera::PixelHeight() const { return static_cast<int>(OutputSize().y); }

float Camera::Aspect() const
{
    const Vec2 output = OutputSize();
    return output.x > 0 && output.y > 0 ? output.x / output.y : 1;
}

float Camera::PixelsPerUnit() const
{
    const float height = OutputSize().y;
    return height > 0 && _orthographicSize != 0 ? height / (2 * _orthographicSize) : 1;
}

Rect Camera::ViewRect() const
{
    const Vec2 centre = GetTransform().Position().XY();
    const Vec2 half{_orthographicSize * Aspect(), _orthographicSize};
    return {centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Vec3 eye = GetTransform().Position();
    const Vec2 output = OutputSize();
    const float ppu = PixelsPerUnit();
    return {output.x / 2 + (world.x - eye.x) * ppu, output.y / 2 + (world.y - eye.y) * ppu, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    const Vec3 eye = GetTransform().Position();
    const Vec2 output = OutputSize();
    const float unitsPerPixel = 1 / PixelsPerUnit();
    return {eye.x + (screen.x - output.x / 2) * unitsPerPixel, eye.y + (screen.y - output.y / 2) * unitsPerPixel,
            eye.z + screen.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const
{
    const Vec2 output = OutputSize();
    return {output.x > 0 ? screen.x / output.x : 0, output.y > 0 ? screen.y / output.y : 0, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const
{
    const Vec2 output = OutputSize();
    return {viewport.x * output.x, viewport.y * output.y, viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }

void Camera::SetTag(std::string tag)
{
    _tag = std::move(tag);
    if (auto* registry = App().GetSystem<CameraRegistry>())
        registry->NoteChange();
}

void Camera::OnEnable()
{
    if (auto* registry = App().GetSystem<CameraRegistry>())
        registry->Register(*this);
}

void Camera::OnDisable()
{
    if (auto* registry = App().GetSystem<CameraRegistry>())
        registry->Unregister(*this);
}

} // namespace civic::engine
