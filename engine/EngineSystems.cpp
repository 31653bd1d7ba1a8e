#include "engine/EngineSystems.hpp"

#include "engine/Application.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UiSystems.hpp"
#include "engine/world/WorldSystems.hpp"

namespace civic::engine {

void InstallEngineSystems(Application& app)
{
    // One line per system, in no particular order: each system's Order() fixes when it runs.
    app.AddSystem<TweenSystem>(app.FrameTime());
    InstallUiSystems(app);
    InstallWorldSystems(app);
    AdsService::Install(app);
    AudioSystem::Install(app);
}

} // namespace civic::engine
