#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <vector>

namespace civic::engine {

class Application;
class Collider2D;
class GameObject;

/// Keeps the application's enabled 2D colliders and answers point tests. RaycastScreen is the
/// event system's world raycast (wired where the engine's systems are assembled): a pointer that
/// hits no UI element goes to the topmost collider under it, seen through the main camera.
///
/// Topmost: of colliders with a renderer (Collider2D::AttachedRenderer) the one drawn last; any of
/// them is above one without a renderer; among those without, the one created last.
class Physics2DSystem : public EngineSystem {
public:
    explicit Physics2DSystem(Application& app);

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

    /// The topmost collider containing the world point, or null.
    Collider2D* OverlapPoint(Vec2 world);
    /// Every collider containing the world point, topmost first.
    std::vector<Collider2D*> OverlapPointAll(Vec2 world);
    /// The object of the topmost collider under a screen point (pixels, origin bottom-left) seen
    /// through the main camera; null without a main camera.
    GameObject* RaycastScreen(Vec2 screenPoint);

private:
    Application& _app;
    std::vector<Ref<Collider2D>> _colliders;
};

} // namespace civic::engine
