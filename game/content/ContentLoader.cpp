#include "game/content/ContentLoader.hpp"

#include "engine/Files.hpp"
#include "engine/JsonText.hpp"
#include "game/content/AbilitiesContentLoader.hpp"
#include "game/content/CardsContentLoader.hpp"
#include "game/content/ChaptersContentLoader.hpp"
#include "game/content/CityContentLoader.hpp"
#include "game/content/ContentErrors.hpp"
#include "game/content/ContentLoadContext.hpp"
#include "game/content/FractionsContentLoader.hpp"
#include "game/content/MediaContentLoader.hpp"
#include "game/content/StationsContentLoader.hpp"
#include "game/content/TaskContentLoader.hpp"
#include "game/content/UpgradesContentLoader.hpp"
#include "game/tasks/TaskDataContainer.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace civic::game {
namespace {

using nlohmann::json;

std::optional<json> ParseDocument(std::string_view file, const std::optional<std::string>& text, ContentErrors& errors)
{
    if (!text) {
        errors.Add(file, "", "missing file");
        return std::nullopt;
    }
    // The position and reason ("line 3, column 5: …") are what a designer needs.
    std::string error;
    auto document = engine::JsonText::Parse(*text, error);
    if (!document)
        errors.Add(file, "", error);
    return document;
}

} // namespace

LoadResult ContentLoader::LoadFolder(const std::filesystem::path& folder)
{
    return LoadFolder(folder, [](const std::filesystem::path& path, std::string* error) { return engine::ReadFile(path, error); });
}

LoadResult ContentLoader::LoadFolder(const std::filesystem::path& folder, const FileReader& readFile)
{
    LoadResult result;
    ContentTexts texts;
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 6> files = {{
        {FractionsContentLoader::File, &texts.Fractions},
        {AbilitiesContentLoader::File, &texts.Abilities},
        {StationsContentLoader::File, &texts.Stations},
        {CityContentLoader::File, &texts.City},
        {TaskContentLoader::File, &texts.Tasks},
        {UpgradesContentLoader::File, &texts.Upgrades},
    }};
    for (const auto& [name, text] : files) {
        std::string error;
        *text = readFile(folder / name, &error);
        if (!*text)
            result.Errors.push_back(fmt::format("{}: {}", name, error.empty() ? "cannot be read" : error));
    }
    if (!result.Errors.empty())
        return result;
    // The media and mini-game files may be left out of a folder; one that is there must be readable.
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 4> media = {{
        {MediaContentLoader::AudioFile, &texts.Audio},
        {MediaContentLoader::VideosFile, &texts.Videos},
        {CardsContentLoader::File, &texts.Cards},
        {ChaptersContentLoader::File, &texts.Chapters},
    }};
    for (const auto& [name, text] : media) {
        std::error_code exists;
        if (!std::filesystem::exists(folder / name, exists))
            continue;
        std::string error;
        *text = readFile(folder / name, &error);
        if (!*text)
            result.Errors.push_back(fmt::format("{}: {}", name, error.empty() ? "cannot be read" : error));
    }
    if (!result.Errors.empty())
        return result;
    return Parse(texts);
}

LoadResult ContentLoader::Parse(const ContentTexts& texts)
{
    LoadResult result;
    ContentErrors errors;
    try {
        auto fractions = ParseDocument(FractionsContentLoader::File, texts.Fractions, errors);
        auto abilities = ParseDocument(AbilitiesContentLoader::File, texts.Abilities, errors);
        auto stations = ParseDocument(StationsContentLoader::File, texts.Stations, errors);
        auto city = ParseDocument(CityContentLoader::File, texts.City, errors);
        auto tasks = ParseDocument(TaskContentLoader::File, texts.Tasks, errors);
        auto upgrades = ParseDocument(UpgradesContentLoader::File, texts.Upgrades, errors);
        auto audio = texts.Audio ? ParseDocument(MediaContentLoader::AudioFile, texts.Audio, errors) : std::nullopt;
        auto videos = texts.Videos ? ParseDocument(MediaContentLoader::VideosFile, texts.Videos, errors) : std::nullopt;
        auto cards = texts.Cards ? ParseDocument(CardsContentLoader::File, texts.Cards, errors) : std::nullopt;
        auto chapters = texts.Chapters ? ParseDocument(ChaptersContentLoader::File, texts.Chapters, errors) : std::nullopt;
        // Later files refer to earlier ones; with a file unreadable, every reference into it would
        // be reported as well and bury the one line that matters.
        if (!errors.Empty()) {
            result.Errors = errors.Take();
            return result;
        }
        ContentDatabase database;
        ContentLoadContext context(database, errors);
        FractionsContentLoader::Load(*fractions, context);
        AbilitiesContentLoader::Load(*abilities, context);
        StationsContentLoader::Load(*stations, context);
        CityContentLoader::Load(*city, context);
        TaskContentLoader::Load(*tasks, context);
        UpgradesContentLoader::Load(*upgrades, context);
        MediaContentLoader::Load(audio ? &*audio : nullptr, videos ? &*videos : nullptr, database, errors);
        if (cards)
            CardsContentLoader::Load(*cards, context);
        if (chapters)
            ChaptersContentLoader::Load(*chapters, context);
        if (errors.Empty())
            result.Database = std::move(database);
    } catch (const std::exception& e) {
        // Content must never take the game down with an exception; say what happened instead.
        errors.Add("content", "", fmt::format("internal error while loading: {}", e.what()));
    }
    result.Errors = errors.Take();
    return result;
}

} // namespace civic::game
