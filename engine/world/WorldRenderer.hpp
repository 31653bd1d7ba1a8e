#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/world/SortingLayer.hpp"

#include <cstddef>
#include <string_view>

namespace civic::engine {

/// One picture as it is to be drawn this frame, in world units.
struct WorldDrawItem {
    /// Art name; valid until the renderer that filled the item is asked again.
    std::string_view Sprite;
    Vec2 Centre;
    Vec2 Size; ///< never negative; mirroring is in the flips
    float Rotation = 0; ///< degrees counter-clockwise
    Color Tint;
    bool FlipX = false;
    bool FlipY = false;

    /// The axis-aligned box around the turned picture.
    Rect Bounds() const;
};

/// Where a renderer falls in the drawing order: layer, then order in layer, then the higher
/// position first (so that of two objects on the same order the lower one, nearer the viewer on
/// the map, is drawn over the other), then creation order.
struct WorldSortKey {
    int Layer = 0;
    int Order = 0;
    float Y = 0;
    int Sequence = 0;

    /// Whether a key drawn as `a` goes under one drawn as `b`.
    static bool DrawsBefore(const WorldSortKey& a, const WorldSortKey& b)
    {
        if (a.Layer != b.Layer)
            return a.Layer < b.Layer;
        if (a.Order != b.Order)
            return a.Order < b.Order;
        if (a.Y != b.Y)
            return a.Y > b.Y;
        return a.Sequence < b.Sequence;
    }
};

/// A picture drawn in the world through the main camera: a rectangle of Size world units (times the
/// transform's scale) placed by its pivot at the transform's position and turned with the
/// transform's z rotation. Negative scales mirror like the flips. Drawn by the WorldRenderSystem in
/// sorting order; skipped when it lies wholly outside the camera's view.
class WorldRenderer : public Component {
public:
    /// An unknown name logs a warning and puts the renderer on the default layer.
    void SetSortingLayerName(std::string_view name);
    std::string_view SortingLayerName() const;
    /// An id that is no layer logs a warning and puts the renderer on the default layer.
    void SetSortingLayerID(int id);
    int SortingLayerID() const { return _sortingLayer; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    /// World units at scale 1.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }
    /// The fraction of the picture that sits on the transform's position ((0.5, 0.5) the centre,
    /// (0.5, 0) the bottom edge's middle).
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    WorldSortKey SortKey() const;
    /// Fills `item` with this frame's picture; false when there is nothing to draw (alpha 0, no
    /// area).
    bool Resolve(WorldDrawItem& item) const;
    /// The world box the picture covers this frame.
    Rect Bounds() const;

protected:
    /// The art to draw this frame.
    virtual std::string_view Picture() const = 0;
    /// The animated offset from the rest look (none by default).
    virtual AnimationPose Pose() const { return {}; }
    /// The picture's size at rest in local units (Size by default).
    virtual Vec2 RestSize() const { return _size; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class WorldRenderSystem;
    std::ptrdiff_t _registeredAt = -1; ///< place in the render system's list, or -1

    int _sortingLayer = SortingLayer::DefaultID;
    int _sortingOrder = 0;
    Color _color = Color::White();
    Vec2 _size{1, 1};
    Vec2 _pivot{0.5f, 0.5f};
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace civic::engine
