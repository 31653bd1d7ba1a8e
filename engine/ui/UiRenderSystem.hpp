#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/UiPassFrame.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace civic::engine {

class Application;
class Canvas;
class Graphic;
class Renderer;
class RectTransform;
class Selectable;
class Transform;

/// Lays out and draws the application's canvases. Keeps the list of enabled canvases, which the
/// event system reads too, and the enabled selectables.
///
/// Before drawing (PostLateUpdate) the selectables show the state the canvas groups above them
/// allow (re-read only when a group or the hierarchy changed), and every canvas is fitted to the
/// output and laid out: each element brought in step with its parent's rectangle and every layout
/// group run, parents first. Layout redoes only what changed since the last pass (see
/// Transform's layout bookkeeping); the result is the same as a pass over everything.
///
/// Drawing goes bottom canvas first; within a canvas, parents before children and siblings in
/// order, each graphic with its colour, its transition tint and the alpha of the canvas groups
/// above it. A subtree whose groups multiply to alpha 0, and any graphic of alpha 0, is skipped.
/// Under a RectMask the renderer clips to the mask's rectangle, and a graphic wholly outside it
/// is not drawn at all.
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
    /// first, then overlays; each by sorting order, then creation order. Kept between calls and
    /// rebuilt when a canvas, the hierarchy or the cameras changed.
    const std::vector<Canvas*>& SortedCanvases();
    /// A canvas's place in the order may have changed (its sorting order, mode or camera).
    void InvalidateOrder() { ++_orderVersion; }

    void Register(Selectable& selectable);
    void Unregister(Selectable& selectable);
    /// A canvas group's switches changed: the selectables may have to show another state.
    void NoteGroupChange() { ++_groupVersion; }

private:
    void ShowSelectableStates();
    void DrawNode(Transform& node, const UiPassFrame& above, const Canvas& canvas, Renderer& renderer);
    void DrawGraphic(const Graphic& graphic, const UiPassFrame& frame, const Canvas& canvas, Renderer& renderer);

    /// What the sorted list was built from; any change rebuilds it.
    struct OrderInputs {
        std::uint64_t Canvases = 0;
        std::uint64_t Hierarchy = 0;
        std::uint64_t Cameras = 0;
        bool operator==(const OrderInputs&) const = default;
    };
    OrderInputs CurrentOrderInputs() const;

    Application& _app;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Canvas*> _sorted;
    std::vector<Canvas*> _previouslySorted; ///< reused while rebuilding
    std::uint64_t _orderVersion = 0;
    OrderInputs _sortedFor;
    bool _sortedValid = false;

    std::vector<Selectable*> _selectables;
    std::uint64_t _groupVersion = 0;
    std::uint64_t _statesShownForGroups = ~std::uint64_t{0};
    std::uint64_t _statesShownForHierarchy = ~std::uint64_t{0};

    float _outputHeight = 0;
    /// The clip handed to the renderer last, in output pixels.
    std::optional<Rect> _clip;
};

} // namespace civic::engine
