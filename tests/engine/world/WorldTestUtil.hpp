#pragma once

#include "engine/Application.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/SpriteRenderer.hpp"

#include <string>

namespace civic::test {

/// A camera tagged main on a new object, looking at `centre` from z = -10.
inline engine::Camera& CreateMainCamera(engine::Application& app, engine::Vec2 centre = {}, float size = 5)
{
    auto& camera = app.CreateGameObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetTag(std::string(engine::Camera::MainCameraTag));
    camera.SetOrthographicSize(size);
    camera.GetTransform().SetPosition({centre, -10});
    return camera;
}

/// A sprite named `name` (object and art) of `size` world units at `position`.
inline engine::SpriteRenderer& CreateSprite(engine::Application& app, std::string name, engine::Vec2 position,
                                            engine::Vec2 size = {1, 1}, engine::Transform* parent = nullptr)
{
    auto& object = app.CreateGameObject(name, parent);
    object.GetTransform().SetPosition({position, 0});
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(std::move(name));
    sprite.SetSize(size);
    return sprite;
}

/// A root canvas placed in the world, at the origin and scale 1, still sized as the overlay was.
inline engine::Canvas& CreateWorldCanvas(engine::Application& app, std::string name)
{
    engine::Canvas& canvas = engine::CreateCanvas(app, std::move(name));
    canvas.SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    return canvas;
}

} // namespace civic::test
