#pragma once

#include "game/content/ContentDatabase.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::game {

/// The outcome of loading a content folder: the database when everything was valid, otherwise none
/// and at least one line in `Errors` ("file: json.path: what is wrong"). The game prints the lines
/// and refuses to start.
struct LoadResult {
    std::optional<ContentDatabase> Database;
    std::vector<std::string> Errors;

    bool Succeeded() const { return Database.has_value(); }
};

/// The texts of the content files; a file left empty (nothing, not "") counts as missing. The two
/// media files are optional: left empty, the game has no sounds, resp. no films. So are the cards
/// and the chapters: without them the vaults, resp. the scene-upgrade book, are not built.
struct ContentTexts {
    std::optional<std::string> Fractions;
    std::optional<std::string> Abilities;
    std::optional<std::string> Stations;
    std::optional<std::string> City;
    std::optional<std::string> Tasks;
    std::optional<std::string> Upgrades;
    std::optional<std::string> Audio = std::nullopt;
    std::optional<std::string> Videos = std::nullopt;
    std::optional<std::string> Cards = std::nullopt;
    std::optional<std::string> Chapters = std::nullopt;
};

/// Reads and validates a content folder: the design data (fractions, ability texts, stations), the
/// city map, the task chain, the upgrades and the media. It never throws and never stops at the first
/// problem: bad content comes back as the list of every problem found, in file order. Reading files
/// is the folder overload's only side effect; parsing and validation work on texts, so tests feed
/// JSON directly.
///
/// Each file has a loader of its own (FractionsContentLoader, AbilitiesContentLoader,
/// StationsContentLoader, CityContentLoader, TaskContentLoader, UpgradesContentLoader,
/// MediaContentLoader, CardsContentLoader, ChaptersContentLoader), which says what it checks beyond well-formed JSON with the expected fields
/// and types (unknown fields are errors too, to catch misspelt names). They run in that order, since
/// later files refer to earlier ones, and share one ContentLoadContext: GUIDs are 32 lowercase
/// hexadecimal digits and unique across all files.
class ContentLoader {
public:
    /// The whole file, or nothing with the reason in `error`.
    using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&, std::string* error)>;

    /// Reads the content files from `folder` through the engine's file access, and the media files
    /// (MediaContentLoader) where they exist.
    static LoadResult LoadFolder(const std::filesystem::path& folder);
    static LoadResult LoadFolder(const std::filesystem::path& folder, const FileReader& readFile);
    static LoadResult Parse(const ContentTexts& texts);
};

} // namespace civic::game
