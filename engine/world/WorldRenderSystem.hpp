#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/Ref.hpp"
#include "engine/world/WorldRenderer.hpp"

#include <vector>

namespace civic::engine {

class Application;
class Camera;
class Renderer;

/// Keeps the application's enabled world renderers and draws the world through the main camera
/// (Camera::Main): the camera's background over the whole output, then every visible renderer from
/// the bottom up in sorting order (layer, order in layer, higher y first, creation). Renderers
/// whose picture lies wholly outside the view are skipped. With no main camera nothing is drawn.
class WorldRenderSystem : public EngineSystem {
public:
    /// Before the UI (1000): world-space canvases and then the screen's canvases go on top.
    static constexpr int SystemOrder = 500;

    explicit WorldRenderSystem(Application& app) : _app(app) {}
    int Order() const override { return SystemOrder; }
    void Render() override;

    /// Both in constant time: pools switch renderers on and off all the time.
    void Register(WorldRenderer& renderer);
    void Unregister(WorldRenderer& renderer);

private:
    struct Visible {
        WorldSortKey Key;
        WorldDrawItem Item;
    };

    void Draw(const WorldDrawItem& item, const Camera& camera, Renderer& renderer) const;

    Application& _app;
    /// In no order (drawing sorts); each renderer knows its place. A renderer is unregistered by
    /// its disable notice, which comes before it is destroyed, so none of these dangles.
    std::vector<WorldRenderer*> _renderers;
    std::vector<Visible> _visible; ///< reused every frame
};

} // namespace civic::engine
