#include "engine/world/WorldRenderSystem.hpp"

#include "engine/Application.hpp"
#include "engine/camera/Camera.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

} // namespace

void WorldRenderSystem::Register(WorldRenderer& renderer)
{
    if (renderer._registeredAt >= 0)
        return;
    renderer._registeredAt = static_cast<std::ptrdiff_t>(_renderers.size());
    _renderers.push_back(&renderer);
}

void WorldRenderSystem::Unregister(WorldRenderer& renderer)
{
    const std::ptrdiff_t at = renderer._registeredAt;
    if (at < 0)
        return;
    WorldRenderer* last = _renderers.back();
    _renderers[static_cast<std::size_t>(at)] = last;
    last->_registeredAt = at;
    _renderers.pop_back();
    renderer._registeredAt = -1;
}

void WorldRenderSystem::Render()
{
    const Camera* camera = Camera::MainOf(_app);
    if (!camera)
        return;
    Renderer& renderer = _app.Display().GetRenderer();
    const Vec2 output = renderer.OutputSize();
    if (output.x <= 0 || output.y <= 0)
        return;
    if (camera->BackgroundColor().a > 0)
        renderer.FillRect({0, 0, output.x, output.y}, camera->BackgroundColor());

    const Rect view = camera->ViewRect();
    _visible.clear();
    for (const WorldRenderer* item : _renderers) {
        if (!item->IsActiveAndEnabled())
            continue;
        Visible visible;
        if (!item->Resolve(visible.Item) || !Overlaps(visible.Item.Bounds(), view))
            continue;
        visible.Key = item->SortKey();
        _visible.push_back(visible);
    }
    // Keys end in the creation sequence, so they are unique and a plain sort is deterministic.
    std::sort(_visible.begin(), _visible.end(),
              [](const Visible& a, const Visible& b) { return WorldSortKey::DrawsBefore(a.Key, b.Key); });
    for (const Visible& visible : _visible)
        Draw(visible.Item, *camera, renderer);
}

void WorldRenderSystem::Draw(const WorldDrawItem& item, const Camera& camera, Renderer& renderer) const
{
    const Vec3 centre = camera.WorldToScreenPoint({item.Centre, 0});
    const float ppu = camera.PixelsPerUnit();
    const Vec2 size = item.Size * ppu;
    // Screen y runs up from the bottom; renderer rows run down from the top.
    const Rect pixels{centre.x - size.x / 2, static_cast<float>(camera.PixelHeight()) - centre.y - size.y / 2, size.x,
                      size.y};
    if (item.FlipX || item.FlipY)
        renderer.DrawImageFlipped(item.Sprite, pixels, item.Tint, item.Rotation, item.FlipX, item.FlipY);
    else
        renderer.DrawImage(item.Sprite, pixels, item.Tint, FillSpec{}, item.Rotation);
}

} // namespace civic::engine
