#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/UiPassFrame.hpp"

#include <optional>
#include <vector>

namespace civic::engine {

class Application;
class Canvas;
class Graphic;
class Renderer;
class RectTransform;
class Transform;

/// Lays out and draws the application's canvases. Keeps the list of enabled canvases, which the
/// event system reads too.
///
/// Before drawing (PostLateUpdate) every canvas is fitted to the output, every element brought in
/// step with its parent's rectangle and every layout group run, parents first. Drawing goes
/// bottom canvas first; within a canvas, parents before children and siblings in order, each
/// graphic with its colour, its transition tint and the alpha of the canvas groups above it.
/// A subtree whose groups multiply to alpha 0, and any graphic of alpha 0, is skipped. Under a
/// RectMask the renderer clips to the mask's rectangle, and a graphic wholly outside it is not
/// drawn at all.
class UiRenderSystem : public EngineSystem {
public:
    /// After the systems that animate (lower orders), so layout and drawing see this frame's
    /// values, and after world drawing, so the UI is on top.
    static constexpr int SystemOrder = 1000;

    explicit UiRenderSystem(Application& app) : _app(app) {}
    int Order() const override { return SystemOrder; }
    void PostLateUpdate() override;
    void Render() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// The active, enabled root canvases from the bottom up: world-space ones (with a camera)
    /// first, then overlays; each by sorting order, then creation order. Rebuilt by each call.
    const std::vector<Canvas*>& SortedCanvases();

private:
    void DrawNode(Transform& node, const UiPassFrame& above, const Canvas& canvas, Renderer& renderer);
    void DrawGraphic(const Graphic& graphic, const UiPassFrame& frame, const Canvas& canvas, Renderer& renderer);

    Application& _app;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Canvas*> _sorted;
    float _outputHeight = 0;
    /// The clip handed to the renderer last, in output pixels.
    std::optional<Rect> _clip;
};

} // namespace civic::engine
