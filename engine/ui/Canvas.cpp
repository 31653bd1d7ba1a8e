#include "engine/ui/Canvas.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiRenderSystem.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

Vec2 OutputSize(const Component& c) { return c.App().Display().GetRenderer().OutputSize(); }

float FitScale(Vec2 output, Vec2 reference)
{
    if (output.x <= 0 || output.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    return std::min(output.x / reference.x, output.y / reference.y);
}

} // namespace

void Canvas::InvalidateOrder() const
{
    if (auto* system = App().GetSystem<UiRenderSystem>())
        system->InvalidateOrder();
}

void Canvas::SetSortingOrder(int order)
{
    if (order == _sortingOrder)
        return;
    _sortingOrder = order;
    InvalidateOrder();
}

void Canvas::SetReferenceResolution(Vec2 resolution)
{
    _referenceResolution = resolution;
    Refresh();
}

void Canvas::SetRenderMode(CanvasRenderMode mode)
{
    if (mode == _renderMode)
        return;
    _renderMode = mode;
    _fitted = false;
    InvalidateOrder();
    if (mode == CanvasRenderMode::WorldSpace) {
        GetTransform().SetLocalPosition({});
        GetTransform().SetLocalEulerAngles({});
        GetTransform().SetLocalScale(Vec3::One());
    }
    Refresh();
}

Camera* Canvas::WorldCamera() const
{
    if (_renderMode != CanvasRenderMode::WorldSpace)
        return nullptr;
    if (Camera* camera = _worldCamera.Get())
        return camera;
    return Camera::MainOf(App());
}

void Canvas::SetWorldCamera(Camera* camera)
{
    _worldCamera = camera;
    InvalidateOrder();
}

float Canvas::ScaleFactor() const
{
    if (_renderMode == CanvasRenderMode::WorldSpace)
        return 1;
    return FitScale(OutputSize(*this), _referenceResolution);
}

Vec2 Canvas::Size() const
{
    if (_renderMode == CanvasRenderMode::WorldSpace) {
        auto* rect = GetRectTransform();
        return rect ? rect->SizeDelta() : Vec2{};
    }
    return OutputSize(*this) / ScaleFactor();
}

RectTransform* Canvas::GetRectTransform() const { return GetGameObject().GetTransformAs<RectTransform>(); }

bool Canvas::IsRootCanvas() const
{
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().HasKinds(Kind))
            return false;
    return true;
}

void Canvas::Refresh() const
{
    if (_renderMode == CanvasRenderMode::WorldSpace)
        return; // placed by the game, not by the output
    Vec2 output = OutputSize(*this);
    if (_fitted && output == _fittedOutput && _referenceResolution == _fittedReference)
        return;
    auto* rect = GetRectTransform();
    if (!rect || !IsRootCanvas())
        return;
    _fitted = true;
    _fittedOutput = output;
    _fittedReference = _referenceResolution;
    float scale = FitScale(output, _referenceResolution);
    // Logically const: the canvas owns its transform, which only mirrors the output's size.
    auto& own = const_cast<RectTransform&>(*rect);
    if (own.AnchorMin() != Vec2{} || own.AnchorMax() != Vec2{})
        own.SetAnchors({}, {});
    if (own.Pivot() != Vec2{0.5f, 0.5f})
        own.SetPivot({0.5f, 0.5f});
    own.SetSizeDelta(output / scale);
    Vec3 parentScale = own.Parent() ? own.Parent()->LossyScale() : Vec3::One();
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    own.SetLocalScale({divide(scale, parentScale.x), divide(scale, parentScale.y), divide(1, parentScale.z)});
    own.SetEulerAngles({});
    own.SetPosition({output.x / 2, output.y / 2, 0});
}

Vec2 Canvas::WorldToScreenPoint(Vec3 world) const
{
    if (const Camera* camera = WorldCamera())
        return camera->WorldToScreenPoint(world).XY();
    return world.XY();
}

Vec3 Canvas::ScreenToWorldPoint(Vec2 screenPoint) const
{
    if (const Camera* camera = WorldCamera())
        return {camera->ScreenToWorldPoint({screenPoint, 0}).XY(), GetTransform().Position().z};
    return {screenPoint, 0};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const
{
    Refresh();
    return GetTransform().InverseTransformPoint(ScreenToWorldPoint(screenPoint)).XY();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const
{
    Refresh();
    return WorldToScreenPoint(GetTransform().TransformPoint({canvasPoint, 0}));
}

void Canvas::Awake()
{
    if (!GetRectTransform())
        Log::Error("A canvas needs a RectTransform; create its object with CreateGameObjectWith<RectTransform>",
                   this);
    Refresh();
}

void Canvas::OnEnable()
{
    if (auto* system = App().GetSystem<UiRenderSystem>())
        system->Register(*this);
}

void Canvas::OnDisable()
{
    if (auto* system = App().GetSystem<UiRenderSystem>())
        system->Unregister(*this);
}

} // namespace civic::engine
