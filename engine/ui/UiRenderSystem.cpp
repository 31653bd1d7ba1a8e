#include "engine/ui/UiRenderSystem.hpp"

#include "engine/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace civic::engine {
namespace {

/// Whether two boxes share some area.
bool Meet(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// The box a drawing of `pixels` turned by `degrees` about its centre can cover.
Rect TurnedBounds(const Rect& pixels, float degrees)
{
    if (degrees == 0)
        return pixels;
    const float radius = 0.5f * std::hypot(pixels.width, pixels.height);
    const Vec2 centre = pixels.Center();
    return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
}

} // namespace

void UiRenderSystem::Register(Canvas& canvas)
{
    for (auto& known : _canvases)
        if (known.Get() == &canvas)
            return;
    _canvases.emplace_back(&canvas);
}

void UiRenderSystem::Unregister(Canvas& canvas)
{
    std::erase_if(_canvases, [&](const Ref<Canvas>& known) { return !known || known.Get() == &canvas; });
}

const std::vector<Canvas*>& UiRenderSystem::SortedCanvases()
{
    _sorted.clear();
    for (auto& known : _canvases) {
        Canvas* canvas = known.Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->GetRectTransform() || !canvas->IsRootCanvas())
            continue;
        if (canvas->RenderMode() == CanvasRenderMode::WorldSpace && !canvas->WorldCamera())
            continue;
        _sorted.push_back(canvas);
    }
    // The instance id makes the key unique, so a plain sort is deterministic (and, unlike a
    // stable sort, needs no buffer). World-space canvases are part of the city, under the screen's.
    auto key = [](const Canvas* c) {
        return std::tuple(c->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay, c->SortingOrder(), c->GetInstanceID());
    };
    std::sort(_sorted.begin(), _sorted.end(), [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
    return _sorted;
}

void UiRenderSystem::PostLateUpdate()
{
    for (Canvas* canvas : SortedCanvases()) {
        canvas->Refresh();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetRectTransform());
    }
}

void UiRenderSystem::Render()
{
    Renderer& renderer = _app.Display().GetRenderer();
    _outputHeight = renderer.OutputSize().y;
    _clip.reset();
    for (Canvas* canvas : SortedCanvases()) {
        canvas->Refresh();
        DrawNode(canvas->GetTransform(), UiPassFrame::AboveOf(canvas->GetTransform()), *canvas, renderer);
    }
    if (_clip) {
        renderer.SetClipRect(std::nullopt);
        _clip.reset();
    }
}

void UiRenderSystem::DrawNode(Transform& node, const UiPassFrame& above, const Canvas& canvas, Renderer& renderer)
{
    RectTransform* rect = nullptr;
    UiPassFrame frame;
    if (!above.Enter(node, rect, frame))
        return;
    GameObject& object = node.GetGameObject();
    const auto& components = object.Components();
    if (frame.Groups.Alpha <= 0)
        return;
    if (rect)
        for (auto& component : components)
            if (auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->Enabled())
                DrawGraphic(*graphic, frame, canvas, renderer);
    for (auto* child : node.Children())
        DrawNode(*child, frame, canvas, renderer);
}

void UiRenderSystem::DrawGraphic(const Graphic& graphic, const UiPassFrame& frame, const Canvas& canvas,
                                 Renderer& renderer)
{
    Color tint = graphic.GetColor() * graphic.TransitionTint();
    tint.a *= frame.Groups.Alpha;
    if (tint.a <= 0)
        return;
    const Rect& r = frame.Area;
    auto toScreen = [&](float x, float y) { return canvas.WorldToScreenPoint({frame.World.Apply({x, y}), 0}); };
    const Vec2 bottomLeft = toScreen(r.x, r.y);
    const Vec2 topLeft = toScreen(r.x, r.y + r.height);
    const Vec2 topRight = toScreen(r.x + r.width, r.y + r.height);
    const Vec2 bottomRight = toScreen(r.x + r.width, r.y);
    const float width = Vec2::Distance(bottomLeft, bottomRight);
    const float height = Vec2::Distance(bottomLeft, topLeft);
    const Vec2 centre = (bottomLeft + topRight) * 0.5f;

    GraphicDrawArgs args;
    // Screen y runs up from the bottom; renderer rows run down from the top.
    args.Pixels = {centre.x - width / 2, _outputHeight - centre.y - height / 2, width, height};
    args.Rotation = frame.Rotation;
    args.Tint = tint;
    const float localHeight = std::fabs(r.height);
    args.PixelsPerUnit = localHeight > 0 ? height / localHeight : frame.World.AxisY.Magnitude();

    std::optional<Rect> clip;
    if (frame.HasClip) {
        const Rect& c = frame.Clip;
        const Vec2 a = canvas.WorldToScreenPoint({c.x, c.y, 0});
        const Vec2 b = canvas.WorldToScreenPoint({c.x + c.width, c.y + c.height, 0});
        const float top = _outputHeight - std::max(a.y, b.y);
        clip = Rect{std::min(a.x, b.x), top, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        // Cut away whole: nothing of it would show, and the renderer need not be asked.
        if (!Meet(*clip, TurnedBounds(args.Pixels, args.Rotation)))
            return;
    }
    if (clip != _clip) {
        renderer.SetClipRect(clip);
        _clip = clip;
    }
    graphic.Draw(renderer, args);
}

} // namespace civic::engine
