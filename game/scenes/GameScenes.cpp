/*
 * Hands the application one builder per scene; the gameplay builder shares ownership of the
 * content, so the city can be built again later.
 */
#include "game/scenes/GameScenes.hpp"

#include "engine/Application.hpp"
#include "game/scenes/BootScene.hpp"
#include "game/scenes/GameplayScene.hpp"

namespace civic::game {

void RegisterGameScenes(engine::Application& app, std::shared_ptr<const ContentDatabase> content)
{
    app.RegisterScene(BootSceneIndex, "Boot", [](engine::Application& a) { BootScene::Build(a); });
    GameplayScene::Register(app, std::move(content));
}

} // namespace civic::game
