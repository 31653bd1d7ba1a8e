#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace civic::engine {

class Camera;
class RectTransform;

/// How a canvas maps onto the output: over the whole screen, or placed in the city and seen
/// through a camera. The modes differ only in the fitting of the canvas's transform and in the two
/// world/screen conversions below, which everything else in the UI goes through.
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

/// The root of a tree of UI elements. Lives on an object with a RectTransform, which the canvas
/// owns: it is scaled so that the reference resolution fits the output (scale =
/// min(width / reference width, height / reference height)) and sized to cover the whole output
/// in reference units. For the overlay, world units are output pixels with the origin at the
/// bottom-left, so an element's world position is its screen position.
///
/// In world space the canvas does not fit itself: its RectTransform is placed, sized (SizeDelta,
/// in local units) and scaled by the game like any world object (for example 200×40 units at
/// scale 0.01 over a station), and world points reach the screen through its camera. A
/// world-space canvas with no camera to be seen through is neither drawn nor hit.
///
/// Canvases are drawn and hit-tested by SortingOrder (higher on top; equal orders in creation
/// order), every world-space canvas under every overlay. A canvas nested under another canvas is
/// part of its parent's tree, not a root.
class Canvas : public Component {
public:
    using KindOwner = Canvas;
    static constexpr std::uint32_t Kind = PassKind::Canvas;
    static constexpr Vec2 DefaultReferenceResolution{1080, 1920};

    Canvas() : Component(Kind) {}

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    CanvasRenderMode RenderMode() const { return _renderMode; }
    /// Switching to world space leaves the canvas at its parent's origin, unturned, at scale 1
    /// (the fitted overlay placement means nothing in the world): place it afterwards.
    void SetRenderMode(CanvasRenderMode mode);
    /// The camera a world-space canvas is seen through: the one set, else the main camera; null
    /// when there is none (and always for the overlay).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);

    /// Output pixels per reference unit (1 in world space, where the transform's scale and the
    /// camera's zoom decide).
    float ScaleFactor() const;
    /// The canvas's own rectangle size in reference units (covers the output for the overlay).
    Vec2 Size() const;
    /// Null when the object was made with a plain Transform (the canvas then does nothing).
    RectTransform* GetRectTransform() const;
    bool IsRootCanvas() const;

    /// Canvas space: reference units, origin at the canvas centre, y up.
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    /// The point on the canvas's plane under a screen point.
    Vec3 ScreenToWorldPoint(Vec2 screenPoint) const;

    /// Fits the canvas's rectangle to the current output. Cheap when the output has not changed;
    /// the UI passes and every size query under the canvas call it, so a resized window is
    /// picked up at once. The canvas owns its transform: moving it (or a plain parent above it)
    /// by hand is not followed.
    void Refresh() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Tells the UI system that the canvases' order may have changed.
    void InvalidateOrder() const;

    int _sortingOrder = 0;
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    Vec2 _referenceResolution = DefaultReferenceResolution;
    // The output the transform was last fitted to; refreshed by const queries, hence mutable.
    mutable Vec2 _fittedOutput{};
    mutable Vec2 _fittedReference{};
    mutable bool _fitted = false;
};

} // namespace civic::engine
