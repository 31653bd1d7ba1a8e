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
/// media files, the tutorial's and the two mini-game files are optional: left empty, the game has no
/// sounds, no films, a tutorial without words, no hidden-objects event, resp. no cash for trash.
struct ContentTexts {
    std::optional<std::string> Fractions;
    std::optional<std::string> Abilities;
    std::optional<std::string> Stations;
    std::optional<std::string> City;
    std::optional<std::string> Tasks;
    std::optional<std::string> Upgrades;
    std::optional<std::string> Audio = std::nullopt;
    std::optional<std::string> Videos = std::nullopt;
    std::optional<std::string> Tutorial = std::nullopt;
    std::optional<std::string> HiddenObjects = std::nullopt;
    std::optional<std::string> CashForTrash = std::nullopt;
};

/// Reads and validates a content folder: the design data (fractions, ability texts, stations), the
/// city map, the task chain, the upgrades and the media. It never throws and never stops at the first
/// problem: bad content comes back as the list of every problem found, in file order. Reading files
/// is the folder overload's only side effect; parsing and validation work on texts, so tests feed
/// JSON directly.
///
/// Each text is read whole by `engine::JsonReader` (strict JSON; positions in lines and characters).
/// When any file fails there, only those problems are reported: the other files' references into it
/// would all fail too. Past that, each problem is reported once, where it is: a file that cannot be
/// read as content, or an entry whose id cannot be read, leaves the references into it unchecked
/// (`DeclaredIds`), since every one of them would only repeat it.
///
/// Each file has a loader of its own (FractionsContentLoader, AbilitiesContentLoader,
/// StationsContentLoader, CityContentLoader, TaskContentLoader, UpgradesContentLoader,
/// MediaContentLoader, TutorialContentLoader, HiddenObjectsContentLoader, CashForTrashContentLoader), which says what it checks beyond well-formed JSON with the expected fields
/// and types (unknown fields are errors too, to catch misspelt names). They run in that order, since
/// later files refer to earlier ones, and share one ContentLoadContext: GUIDs are 32 lowercase
/// hexadecimal digits and unique across all files.
class ContentLoader {
public:
    /// The whole file, or nothing with the reason in `error`.
    using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&, std::string* error)>;

    /// Reads the content files from `folder` through the engine's file access, and the media files
    /// (MediaContentLoader), the tutorial's and the mini-games' where they exist.
    static LoadResult LoadFolder(const std::filesystem::path& folder);
    static LoadResult LoadFolder(const std::filesystem::path& folder, const FileReader& readFile);
    static LoadResult Parse(const ContentTexts& texts);
};

} // namespace civic::game
