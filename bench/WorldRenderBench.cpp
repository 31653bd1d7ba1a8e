// Cost of drawing the city: 2 000 sprites over several sorting layers, a part of them moving every
// frame (so the sort never sees last frame's order), culled, sorted and drawn through the main
// camera into the headless renderer; and point tests against as many colliders.
#include "engine/Application.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "engine/world/Physics2D.hpp"
#include "engine/world/SortingLayer.hpp"
#include "engine/world/SpriteRenderer.hpp"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>

using namespace civic::engine;

namespace {

/// Drives its object to and fro, as cars do.
class Driver : public Component {
protected:
    void Update() override
    {
        Vec3 p = GetTransform().LocalPosition();
        p.y += Time::DeltaTime() * _speed;
        if (p.y > 10 || p.y < -10)
            _speed = -_speed;
        GetTransform().SetLocalPosition(p);
    }

private:
    float _speed = 2;
};

/// `count` sprites spread over twice the view's height (about half of them on screen) on every
/// layer; every fourth one drives.
std::unique_ptr<Application> MakeCity(int count, bool withColliders)
{
    ApplicationOptions options;
    options.InMemorySettings = true;
    auto app = std::make_unique<Application>(options, std::make_unique<HeadlessPlatform>());
    auto& camera = app->CreateGameObject("Main Camera").AddComponent<Camera>();
    camera.SetTag(std::string(Camera::MainCameraTag));
    camera.GetTransform().SetPosition({0, 0, -10});
    Random& random = app->Rng();
    for (int i = 0; i < count; ++i) {
        auto& object = app->CreateGameObject("Sprite");
        object.GetTransform().SetPosition({random.Range(-6.0f, 6.0f), random.Range(-10.0f, 10.0f), 0});
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSprite("house");
        sprite.SetSize({random.Range(0.3f, 1.5f), random.Range(0.3f, 1.5f)});
        sprite.SetSortingLayerID(random.Range(0, SortingLayer::Count));
        sprite.SetSortingOrder(random.Range(0, 4));
        if (i % 4 == 0)
            object.AddComponent<Driver>();
        if (withColliders)
            object.AddComponent<BoxCollider2D>().SetSize(sprite.Size());
    }
    app->Step();
    return app;
}

void WorldFrame(benchmark::State& state)
{
    auto app = MakeCity(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        app->Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["drawn"] = app->Display().GetRenderer().DrawCount();
}
BENCHMARK(WorldFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

void WorldOverlapPoint(benchmark::State& state)
{
    auto app = MakeCity(static_cast<int>(state.range(0)), true);
    const Vec2 points[] = {{0, 0}, {2.5f, -4}, {-5, 7}, {30, 30}};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics2D::OverlapPoint(points[i]));
        i = (i + 1) % std::size(points);
    }
}
BENCHMARK(WorldOverlapPoint)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
