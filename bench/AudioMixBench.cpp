// What mixing one second of sound costs: the default content's music looping with three interface
// sounds (click, coins, gems) on top, mixed in the device's 1024-frame blocks at 48 kHz. The clips
// are rendered before timing; rendering them is measured on its own.
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "game/content/ContentLoader.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace civic;

constexpr int Block = 1024;
constexpr int Rate = engine::AudioMixer::DefaultOutputRate;

const game::MediaContent& Media()
{
    static const auto content = [] {
        auto loaded = game::ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
        if (!loaded.Succeeded()) {
            std::fprintf(stderr, "the content does not load\n");
            std::exit(1);
        }
        return std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));
    }();
    return content->Media;
}

void MixOneSecondOfMusicAndThreeSounds(benchmark::State& state)
{
    const auto& media = Media();
    for (const auto& clip : {media.Music, media.ButtonClick, media.Coins, media.Gems})
        clip->Prepare();
    engine::AudioMixer mixer;
    mixer.SetFloat("MusicVolume", -6);
    mixer.Play(media.Music, engine::AudioGroup::Music, 1, true);
    std::vector<float> out(2 * Block);
    for (auto _ : state) {
        // The interface sounds start together at the top of the second; the longest lasts 0.4 s.
        mixer.Play(media.ButtonClick, engine::AudioGroup::Effects, 1, false);
        mixer.Play(media.Coins, engine::AudioGroup::Effects, 1, false);
        mixer.Play(media.Gems, engine::AudioGroup::Effects, 1, false);
        for (int mixed = 0; mixed < Rate; mixed += Block)
            mixer.Mix(out.data(), Block);
        mixer.CollectFinished();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Rate);
}
BENCHMARK(MixOneSecondOfMusicAndThreeSounds)->Unit(benchmark::kMicrosecond);

void RenderTheMusic(benchmark::State& state)
{
    const auto& description = Media().Music->Description();
    for (auto _ : state) {
        engine::AudioClip clip(description);
        clip.Prepare();
        benchmark::DoNotOptimize(clip.Samples().data());
    }
}
BENCHMARK(RenderTheMusic)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
