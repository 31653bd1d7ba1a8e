/*
 * Loads a content folder in two stages: LoadFolder reads the files into texts, and Parse turns the
 * texts into JSON documents and runs the loaders over them. Problems gather in one ContentErrors,
 * checked after the required files, after the optional ones, after parsing and after the loaders.
 * A stage that found any ends the load with its lines, so a later stage can count on what the
 * earlier one delivered. The database is handed out only when the last check finds no line.
 */
#include "game/content/ContentLoader.hpp"

#include "engine/Files.hpp"
#include "engine/JsonReader.hpp"
#include "game/content/AbilitiesContentLoader.hpp"
#include "game/content/CashForTrashContentLoader.hpp"
#include "game/content/CityContentLoader.hpp"
#include "game/content/ContentErrors.hpp"
#include "game/content/ContentLoadContext.hpp"
#include "game/content/FractionsContentLoader.hpp"
#include "game/content/HiddenObjectsContentLoader.hpp"
#include "game/content/MediaContentLoader.hpp"
#include "game/content/StationsContentLoader.hpp"
#include "game/content/TaskContentLoader.hpp"
#include "game/content/TutorialContentLoader.hpp"
#include "game/content/UpgradesContentLoader.hpp"
#include "game/tasks/TaskDataContainer.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace civic::game {
namespace {

using nlohmann::json;

// An absent text is reported here as missing, so a caller with an optional file must test for the
// text before calling. The reader's problems concern the file as a whole, hence the empty path.
std::optional<json> ParseDocument(std::string_view file, const std::optional<std::string>& text, ContentErrors& errors)
{
    if (!text) {
        errors.Add(file, "", "missing file");
        return std::nullopt;
    }
    auto read = engine::JsonReader::Read(*text);
    for (const auto& problem : read.Problems)
        errors.Add(file, "", problem);
    return std::move(read.Document);
}

} // namespace

LoadResult ContentLoader::LoadFolder(const std::filesystem::path& folder)
{
    // Binds the engine's file reader; the other overload does the work.
    return LoadFolder(folder, [](const std::filesystem::path& path, std::string* error) { return engine::ReadFile(path, error); });
}

LoadResult ContentLoader::LoadFolder(const std::filesystem::path& folder, const FileReader& readFile)
{
    LoadResult result;
    ContentErrors errors;
    ContentTexts texts;
    // Pairs a file name with the address of its field, so the loop below can fill `texts`
    // directly. The table's order is also the order of the reported lines.
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 6> files = {{
        {FractionsContentLoader::File, &texts.Fractions},
        {AbilitiesContentLoader::File, &texts.Abilities},
        {StationsContentLoader::File, &texts.Stations},
        {CityContentLoader::File, &texts.City},
        {TaskContentLoader::File, &texts.Tasks},
        {UpgradesContentLoader::File, &texts.Upgrades},
    }};
    // Goes through the whole table before judging, so two missing files give two lines in one run.
    for (const auto& [name, text] : files) {
        // Declared inside the loop so that one file's reason cannot turn up under the next.
        std::string error;
        *text = readFile(folder / name, &error);
        // An empty file comes back as "" and counts as read; only nothing is a failure. The fixed
        // wording covers a reader that fails without giving a reason.
        if (!*text)
            errors.Add(name, "", error.empty() ? "cannot be read" : error);
    }
    // Stops before the optional files are looked at, so their problems show once the required
    // files can be read.
    if (!errors.Empty()) {
        result.Errors = errors.Take();
        return result;
    }
    // The media files, the tutorial's and the mini-games' may be left out of a folder; one that is
    // there must be readable.
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 5> media = {{
        {MediaContentLoader::AudioFile, &texts.Audio},
        {MediaContentLoader::VideosFile, &texts.Videos},
        {TutorialContentLoader::File, &texts.Tutorial},
        {HiddenObjectsContentLoader::File, &texts.HiddenObjects},
        {CashForTrashContentLoader::File, &texts.CashForTrash},
    }};
    for (const auto& [name, text] : media) {
        std::error_code exists;
        // The `error_code` overload reports trouble without throwing, which matters because this
        // function, unlike Parse, catches nothing.
        if (!std::filesystem::exists(folder / name, exists))
            continue;
        std::string error;
        *text = readFile(folder / name, &error);
        if (!*text)
            errors.Add(name, "", error.empty() ? "cannot be read" : error);
    }
    if (!errors.Empty()) {
        result.Errors = errors.Take();
        return result;
    }
    // An optional file that was skipped is still nothing in `texts`, which Parse takes as left
    // out.
    return Parse(texts);
}

LoadResult ContentLoader::Parse(const ContentTexts& texts)
{
    LoadResult result;
    ContentErrors errors;
    // Covers parsing as well as the loaders, while `result` and `errors` live outside, so lines
    // gathered before an exception are kept.
    try {
        auto fractions = ParseDocument(FractionsContentLoader::File, texts.Fractions, errors);
        auto abilities = ParseDocument(AbilitiesContentLoader::File, texts.Abilities, errors);
        auto stations = ParseDocument(StationsContentLoader::File, texts.Stations, errors);
        auto city = ParseDocument(CityContentLoader::File, texts.City, errors);
        auto tasks = ParseDocument(TaskContentLoader::File, texts.Tasks, errors);
        auto upgrades = ParseDocument(UpgradesContentLoader::File, texts.Upgrades, errors);
        // For the optional files the text is tested first, since ParseDocument would report its
        // absence as an error.
        auto audio = texts.Audio ? ParseDocument(MediaContentLoader::AudioFile, texts.Audio, errors) : std::nullopt;
        auto videos = texts.Videos ? ParseDocument(MediaContentLoader::VideosFile, texts.Videos, errors) : std::nullopt;
        auto tutorial =
            texts.Tutorial ? ParseDocument(TutorialContentLoader::File, texts.Tutorial, errors) : std::nullopt;
        auto hidden = texts.HiddenObjects
                          ? ParseDocument(HiddenObjectsContentLoader::File, texts.HiddenObjects, errors)
                          : std::nullopt;
        auto trash = texts.CashForTrash ? ParseDocument(CashForTrashContentLoader::File, texts.CashForTrash, errors)
                                        : std::nullopt;
        // Later files refer to earlier ones; with a file unreadable, every reference into it would
        // be reported as well and bury the one line that matters.
        if (!errors.Empty()) {
            result.Errors = errors.Take();
            return result;
        }
        // The context holds references to `database` and `errors`, so both must be declared before
        // it and outlive it. Being local, a half-filled database is dropped when a problem or an
        // exception ends the load.
        ContentDatabase database;
        ContentLoadContext context(database, errors);
        // The required documents are dereferenced unchecked. That rests on the check above and on
        // the reader reporting a problem whenever it gives no document.
        FractionsContentLoader::Load(*fractions, context);
        AbilitiesContentLoader::Load(*abilities, context);
        StationsContentLoader::Load(*stations, context);
        CityContentLoader::Load(*city, context);
        TaskContentLoader::Load(*tasks, context);
        UpgradesContentLoader::Load(*upgrades, context);
        // Called even when both media files were left out; a null pointer stands for an absent
        // document. The tutorial's loader is called the same way, while the two mini-game loaders
        // are skipped.
        MediaContentLoader::Load(audio ? &*audio : nullptr, videos ? &*videos : nullptr, context);
        TutorialContentLoader::Load(tutorial ? &*tutorial : nullptr, database, errors);
        if (hidden)
            HiddenObjectsContentLoader::Load(*hidden, context);
        if (trash)
            CashForTrashContentLoader::Load(*trash, context);
        // The loaders return nothing, so an empty error list is the one sign that they succeeded.
        // One line from any of them withholds the whole database.
        if (errors.Empty())
            result.Database = std::move(database);
    } catch (const std::exception& e) {
        // Content must never take the game down with an exception; say what happened instead.
        errors.Add("content", "", fmt::format("internal error while loading: {}", e.what()));
    }
    // Reached both normally and after an exception, whose line then follows the problems found
    // before it.
    result.Errors = errors.Take();
    return result;
}

} // namespace civic::game
