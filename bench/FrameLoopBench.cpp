// Cost of the host's frame loop: an empty frame; a frame whose 10 000 components each do a little
// work in Update, next to the same work done by a plain C++ loop over the same number of objects
// (the floor any dispatch can reach); the same 10 000 components among 40 000 that do nothing in a
// frame; and destroying many root objects at once, at two sizes, so that the time per object shows
// whether teardown is linear.
#include "engine/Application.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace civic::engine;

namespace {

class Spinner : public Component {
public:
    float Angle = 0;

protected:
    void Update() override { Angle += Time::DeltaTime() * 90.0f; }
};

/// Has no Update of its own, like most components of the game (images, texts, colliders).
class Idle : public Component {};

/// The plain loop's objects: the same work behind the same kind of call, with no host around it.
class PlainSpinner {
public:
    virtual ~PlainSpinner() = default;
    virtual void Update() { Angle += Time::DeltaTime() * 90.0f; }
    float Angle = 0;
};

std::unique_ptr<Application> MakeApp()
{
    ApplicationOptions options;
    options.InMemorySettings = true;
    return std::make_unique<Application>(options, std::make_unique<HeadlessPlatform>());
}

void PerUpdateCounter(benchmark::State& state, std::int64_t count)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void EmptyFrame(benchmark::State& state)
{
    auto app = MakeApp();
    for (auto _ : state)
        app->Step();
}
BENCHMARK(EmptyFrame);

void FrameWithComponents(benchmark::State& state)
{
    auto app = MakeApp();
    const auto count = state.range(0);
    for (int i = 0; i < count; ++i)
        app->CreateGameObject("spinner").AddComponent<Spinner>();
    app->Step(); // Start
    for (auto _ : state)
        app->Step();
    PerUpdateCounter(state, count);
}
BENCHMARK(FrameWithComponents)->Arg(1000)->Arg(10000);

void FrameWithComponentsAmongIdleOnes(benchmark::State& state)
{
    auto app = MakeApp();
    const auto count = state.range(0);
    for (int i = 0; i < count; ++i) {
        auto& object = app->CreateGameObject("spinner");
        object.AddComponent<Spinner>();
        for (int k = 0; k < 3; ++k)
            object.AddComponent<Idle>();
    }
    app->Step(); // Start, and the host learns which classes have no Update
    for (auto _ : state)
        app->Step();
    PerUpdateCounter(state, count);
}
BENCHMARK(FrameWithComponentsAmongIdleOnes)->Arg(10000);

void PlainLoop(benchmark::State& state)
{
    // The clocks are the application's: Time::DeltaTime reads them as in a component.
    auto app = MakeApp();
    app->Step();
    const auto count = state.range(0);
    std::vector<std::unique_ptr<PlainSpinner>> spinners;
    for (int i = 0; i < count; ++i)
        spinners.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& spinner : spinners)
            spinner->Update();
        benchmark::ClobberMemory();
    }
    PerUpdateCounter(state, count);
}
BENCHMARK(PlainLoop)->Arg(1000)->Arg(10000);

void DestroyRootObjects(benchmark::State& state)
{
    const auto count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto app = MakeApp();
        std::vector<GameObject*> roots;
        for (int i = 0; i < count; ++i) {
            auto& object = app->CreateGameObject("root");
            object.AddComponent<Idle>();
            roots.push_back(&object);
        }
        app->Step();
        state.ResumeTiming();
        for (auto* root : roots)
            app->Destroy(root);
        app->Step(); // destruction happens at the end of this frame
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DestroyRootObjects)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
