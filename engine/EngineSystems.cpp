#include "engine/EngineSystems.hpp"

#include "engine/Application.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/camera/CameraRegistry.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiSystems.hpp"
#include "engine/world/Physics2DSystem.hpp"
#include "engine/world/WorldSystems.hpp"

namespace civic::engine {
namespace {

/// A pointer that hits no UI element goes on to the world's colliders. Here, above both, so that
/// neither the UI nor the world has to know the other; both systems live as long as the
/// application, so the event system never calls a dead one.
void WireWorldRaycast(Application& app)
{
    auto& physics = *app.GetSystem<Physics2DSystem>();
    app.GetSystem<EventSystem>()->SetWorldRaycast(
        [&physics](Vec2 screenPoint) { return physics.RaycastScreen(screenPoint); });
}

} // namespace

void InstallEngineSystems(Application& app)
{
    // One line per system, in no particular order: each system's Order() fixes when it runs.
    app.AddSystem<TweenSystem>(app.FrameTime());
    app.AddSystem<CameraRegistry>();
    InstallUiSystems(app);
    InstallWorldSystems(app);
    AdsService::Install(app);
    AudioSystem::Install(app);
    WireWorldRaycast(app);
}

} // namespace civic::engine
