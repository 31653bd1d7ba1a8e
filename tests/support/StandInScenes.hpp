#pragma once

#include "engine/Application.hpp"
#include "game/scenes/BootScene.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/SceneUi.hpp"

namespace civic::test {

/// The game's boot scene and, at the gameplay scene's index, a stand-in that fills the screen with a
/// pale page: for tests of the boot and the ads routing that need somewhere to go but no city.
inline void RegisterBootAndStandInGameplay(engine::Application& app)
{
    app.RegisterScene(game::BootSceneIndex, "Boot", [](engine::Application& a) { game::BootScene::Build(a); });
    app.RegisterScene(game::GameplaySceneIndex, "Gameplay", [](engine::Application& a) {
        auto& canvas = game::SceneUi::Canvas(a, "StandInGameplay").GetTransform();
        game::SceneUi::Panel(canvas, "Page", engine::Color::Hex(0xF4F1E8));
    });
}

} // namespace civic::test
