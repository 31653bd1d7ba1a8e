#pragma once

namespace civic::engine {

class Application;

/// Adds the world's systems (world drawing, 2D colliders) to an application.
void InstallWorldSystems(Application& app);

} // namespace civic::engine
