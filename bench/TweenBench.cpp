// What one frame of the tween system costs with many tweens running: plain float tweens (counting
// labels, fades), the same tweens placed in sequences, and a frame in which tweens are made and
// finish (pop-ups opening and closing). The system runs on its own frame clock, without objects.
#include "engine/Time.hpp"
#include "engine/tween/SequenceCore.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/ValueTweenCore.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace civic::engine;

constexpr float FrameStep = 1.0f / 60.0f;

std::shared_ptr<ValueTweenCore<float>> FloatTween(float& value, float duration)
{
    auto core = std::make_shared<ValueTweenCore<float>>([&value] { return value; }, [&value](float v) { value = v; },
                                                        1.0f, duration);
    // Endless, so that every measured frame has the full set running.
    core->SetLoops(-1, LoopType::Yoyo);
    return core;
}

void ConcurrentFloatTweens(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    FrameClock clock;
    TweenSystem system(clock);
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        system.Add(FloatTween(values[i], 0.5f + 0.001f * static_cast<float>(i)));
    for (auto _ : state) {
        clock.BeginFrame(FrameStep);
        system.PostUpdate();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetLabel("time per frame");
    state.counters["tweens"] = static_cast<double>(count);
}
BENCHMARK(ConcurrentFloatTweens)->Arg(1000)->Arg(10000)->Arg(64000);

void TweensInSequences(benchmark::State& state)
{
    constexpr size_t sequences = 100;
    constexpr size_t perSequence = 10;
    FrameClock clock;
    TweenSystem system(clock);
    std::vector<float> values(sequences * perSequence);
    for (size_t s = 0; s < sequences; ++s) {
        auto sequence = std::make_shared<SequenceCore>();
        for (size_t i = 0; i < perSequence; ++i) {
            float* value = &values[s * perSequence + i];
            auto core = std::make_shared<ValueTweenCore<float>>([value] { return *value; },
                                                                [value](float x) { *value = x; }, 1.0f, 0.3f);
            // Half of them overlap, so several children move in every frame.
            sequence->Insert(0.15 * static_cast<double>(i), core);
        }
        sequence->SetLoops(-1, LoopType::Yoyo);
        system.Add(sequence);
    }
    for (auto _ : state) {
        clock.BeginFrame(FrameStep);
        system.PostUpdate();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetLabel("time per frame, 1000 tweens in 100 sequences");
}
BENCHMARK(TweensInSequences);

void ShortTweensComingAndGoing(benchmark::State& state)
{
    FrameClock clock;
    TweenSystem system(clock);
    std::vector<float> values(1000);
    size_t next = 0;
    for (auto _ : state) {
        // Twenty new 0.25 s tweens a frame keep about 300 alive.
        for (int i = 0; i < 20; ++i) {
            float& value = values[next++ % values.size()];
            system.Add(std::make_shared<ValueTweenCore<float>>([&value] { return value; },
                                                               [&value](float v) { value = v; }, 1.0f, 0.25f));
        }
        clock.BeginFrame(FrameStep);
        system.PostUpdate();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetLabel("time per frame, 20 made and about 20 finished");
    state.counters["alive"] = system.Count();
}
BENCHMARK(ShortTweensComingAndGoing);

} // namespace

BENCHMARK_MAIN();
