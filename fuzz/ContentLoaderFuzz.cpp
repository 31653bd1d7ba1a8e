// Content is design data, yet a broken file must only ever come back as a list of problems: the loader
// reads every file as shipped except one, which the fuzzer writes. The first byte picks the file.
#include "engine/Files.hpp"
#include "engine/Log.hpp"
#include "game/content/AbilitiesContentLoader.hpp"
#include "game/content/CityContentLoader.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/content/FractionsContentLoader.hpp"
#include "game/content/MediaContentLoader.hpp"
#include "game/content/StationsContentLoader.hpp"
#include "game/content/TaskContentLoader.hpp"
#include "game/content/UpgradesContentLoader.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace {

using namespace civic;

const game::ContentTexts& Shipped()
{
    static const game::ContentTexts texts = [] {
        const std::filesystem::path folder = CIVIC_CONTENT_DIR;
        auto read = [&](std::string_view name) { return engine::ReadFile(folder / name); };
        game::ContentTexts shipped;
        shipped.Fractions = read(game::FractionsContentLoader::File);
        shipped.Abilities = read(game::AbilitiesContentLoader::File);
        shipped.Stations = read(game::StationsContentLoader::File);
        shipped.City = read(game::CityContentLoader::File);
        shipped.Tasks = read(game::TaskContentLoader::File);
        shipped.Upgrades = read(game::UpgradesContentLoader::File);
        shipped.Audio = read(game::MediaContentLoader::AudioFile);
        shipped.Videos = read(game::MediaContentLoader::VideosFile);
        return shipped;
    }();
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetConsoleEnabled(false);
    if (!game::ContentLoader::Parse(Shipped()).Succeeded())
        __builtin_trap(); // the shipped content itself must load, or every finding below means nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    game::ContentTexts texts = Shipped();
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::optional<std::string>* files[] = {&texts.Fractions, &texts.Abilities, &texts.Stations, &texts.City,
                                           &texts.Tasks,     &texts.Upgrades,  &texts.Audio,    &texts.Videos};
    *files[data[0] % std::size(files)] = std::move(text);

    const game::LoadResult result = game::ContentLoader::Parse(texts);
    // Either a database or the reasons why not, never both and never neither.
    if (result.Succeeded() != result.Errors.empty())
        __builtin_trap();
    return 0;
}
