#pragma once

#include "game/content/ContentDatabase.hpp"
#include "game/content/ContentErrors.hpp"
#include "kit/GUID.hpp"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace civic::game {

class JsonNode;

/// What the loaders of one content folder share while they read its files in order: the database
/// they fill, the problems they report, the GUIDs claimed so far and the ids the files read so far
/// declared. A later file refers to earlier ones through these.
class ContentLoadContext {
public:
    using Names = std::set<std::string, std::less<>>;

    ContentLoadContext(ContentDatabase& database, ContentErrors& errors) : Database(database), Errors(errors) {}

    /// Reads a GUID and claims it across every file; nothing when it was reported (malformed, or
    /// claimed before).
    std::optional<kit::GUID> ReadGuid(const JsonNode& node);

    ContentDatabase& Database;
    ContentErrors& Errors;
    /// Ids written in the files, also of entries that failed to load, so that a reference to a
    /// broken entry is not reported a second time as unknown.
    Names DeclaredFractions;
    Names DeclaredStations;
    Names DeclaredZones;

private:
    /// GUID text → where it was first seen, across every file.
    std::map<std::string, std::string, std::less<>> _guidOwners;
};

} // namespace civic::game
