#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

#include <string>
#include <string_view>

namespace civic::engine {

/// An orthographic camera looking along +z at the world plane. Its transform's world position
/// (x, y) is the centre of the view; its rotation and scale are ignored (the map is never turned),
/// and z only sets the depth that screen points' z is measured from.
///
/// The camera always covers the whole output: PixelWidth/PixelHeight are the renderer's output
/// size, and the view is OrthographicSize world units from the centre to the top edge.
///
/// Spaces: screen points are output pixels with the origin at the bottom-left, y up (as touches);
/// viewport points are the same with the output scaled to 0..1; a screen or viewport point's z is
/// the distance in front of the camera (world z = camera z + z).
class Camera : public Component {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";
    static constexpr std::string_view UntaggedTag = "Untagged";
    static constexpr float DefaultOrthographicSize = 5;
    static constexpr Color DefaultBackgroundColor = Color::Hex(0x314d79);

    /// The running application's main camera: the first created of the active, enabled cameras
    /// tagged MainCameraTag; null when there is none (or no application).
    static Camera* Main();
    /// The main camera of a given application (see Main).
    static Camera* MainOf(const Application& app);

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// Half the visible height in world units; the caller keeps it above 0.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    /// Output width over height; 1 while the output has no size.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    /// What the world is drawn over (a solid fill of the whole output); alpha 0 draws nothing.
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    /// Output pixels per world unit (PixelHeight / (2 × OrthographicSize)).
    float PixelsPerUnit() const;
    /// The visible part of the world plane.
    Rect ViewRect() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 OutputSize() const;

    std::string _tag{UntaggedTag};
    float _orthographicSize = DefaultOrthographicSize;
    Color _backgroundColor = DefaultBackgroundColor;
};

} // namespace civic::engine
