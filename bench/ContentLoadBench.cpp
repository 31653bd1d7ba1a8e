#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/Files.hpp"
#include "engine/JsonReader.hpp"
#include "game/content/ContentLoader.hpp"

namespace {

const std::filesystem::path Content = CIVIC_CONTENT_DIR;

const std::string& CityText()
{
    static const std::string text = civic::engine::ReadFile(Content / "city.json").value_or("");
    return text;
}

// The game's strict reader (positions, duplicate keys, the whole text) against the library's own
// parser, on the largest content file.
void ReadCityStrictly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(civic::engine::JsonReader::Read(CityText()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CityText().size()));
}
BENCHMARK(ReadCityStrictly);

void ReadCityWithTheLibrary(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(CityText()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CityText().size()));
}
BENCHMARK(ReadCityWithTheLibrary);

// What `civic-idle --check-content` and every start pay: reading and checking the shipped folder.
void LoadShippedContent(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(civic::game::ContentLoader::LoadFolder(Content));
}
BENCHMARK(LoadShippedContent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
