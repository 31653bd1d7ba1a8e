#pragma once

#include <memory>

namespace civic::engine {
class Application;
}

namespace civic::game {

class ContentDatabase;

/// Build indices of the game's scenes.
constexpr int BootSceneIndex = 0;
constexpr int GameplaySceneIndex = 1;

/// Registers every scene of the game by build index (the boot scene and the city built from
/// `content`); the host then loads BootSceneIndex.
void RegisterGameScenes(engine::Application& app, std::shared_ptr<const ContentDatabase> content);

} // namespace civic::game
