#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace civic::game {

class JsonNode;

/// The ids that the entries of one list declare (fractions, stations, zone names, road segments…), for
/// the references into that list. It answers "would a reference to this id be a mistake of the
/// referring entry?" so that a problem is reported once, where it is, and not again at every reference
/// into it.
///
/// An entry that fails to load still declares its id. Where the ids themselves are not all known — the
/// list could not be read (its file is not an object or of another version, the list is missing, not a
/// list or empty) or an entry's id could not be read — every id counts as declared: any reference may
/// mean the entry that is broken, and checking them would only bury its one line under lines about
/// entries that are fine.
class DeclaredIds {
public:
    /// Reads the id at `node` (a non-empty string, not declared before) and declares it. Reports a
    /// repeat as a duplicate `kind` ("duplicate zone name 'x' (also at zones[0].name)"). Nothing when
    /// reported.
    std::optional<std::string> Read(const JsonNode& node, std::string_view kind);
    /// Declares an id read elsewhere.
    void Declare(std::string id, std::string path = {}) { _ids.emplace(std::move(id), std::move(path)); }

    /// The list could not be read.
    void MarkUnreadable() { _unreadable = true; }
    /// An entry's id could not be read (the entry is not even an object, say).
    void MarkIdUnreadable() { _idUnreadable = true; }
    /// An entry of the list failed to load.
    void MarkBroken() { _broken = true; }

    /// A reference to `id` is not the referring entry's mistake.
    bool Covers(std::string_view id) const { return _unreadable || _idUnreadable || _ids.contains(id); }
    /// The list was read (whatever its entries hold).
    bool Readable() const { return !_unreadable; }
    /// Read, with every id known and every entry loaded: a search of the loaded entries by anything but
    /// an id (a fraction's station with some index) that finds nothing is a real miss, not a broken entry.
    bool Complete() const { return !_unreadable && !_idUnreadable && !_broken; }

private:
    /// Id → where it was first written.
    std::map<std::string, std::string, std::less<>> _ids;
    bool _unreadable = false;
    bool _idUnreadable = false;
    bool _broken = false;
};

} // namespace civic::game
