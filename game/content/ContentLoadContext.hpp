#pragma once

#include "game/content/ContentDatabase.hpp"
#include "game/content/ContentErrors.hpp"
#include "game/content/DeclaredIds.hpp"
#include "kit/GUID.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace civic::game {

class JsonNode;

/// What the loaders of one content folder share while they read its files in order: the database
/// they fill, the problems they report, the GUIDs claimed so far and the ids the files read so far
/// declared. A later file refers to earlier ones through these.
class ContentLoadContext {
public:
    ContentLoadContext(ContentDatabase& database, ContentErrors& errors) : Database(database), Errors(errors) {}

    /// Reads a GUID and claims it across every file; nothing when it was reported (malformed, or
    /// claimed before).
    std::optional<kit::GUID> ReadGuid(const JsonNode& node);

    ContentDatabase& Database;
    ContentErrors& Errors;
    /// What fractions.json, stations.json and city.json (its zone names) declare, so that a
    /// reference into a broken entry or an unreadable file is not reported a second time.
    DeclaredIds DeclaredFractions;
    DeclaredIds DeclaredStations;
    DeclaredIds DeclaredZones;

private:
    /// GUID text → where it was first seen, across every file.
    std::map<std::string, std::string, std::less<>> _guidOwners;
};

} // namespace civic::game
