#pragma once

#include "engine/Math.hpp"
#include "game/content/ContentErrors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace civic::game {

/// One value of a parsed content file together with where it is (file and JSON path), so that each
/// typed read can report what is wrong with it in the content error format. Every read returns
/// nothing after reporting; callers skip what they could not read and carry on, so one pass finds
/// every problem of a file.
///
/// A node refers into its document, which must outlive it. Copies of an object node share the record
/// of the fields asked for, which `RejectUnknownFields` uses to catch misspelt field names.
class JsonNode {
public:
    /// The format every content file declares in its "version" field.
    static constexpr int FormatVersion = 1;
    /// Ids seen so far → the path where each was first written.
    using SeenIds = std::map<std::string, std::string, std::less<>>;

    JsonNode(const nlohmann::json& document, std::string_view file, ContentErrors& errors);

    const std::string& Path() const { return _path; }
    std::string_view File() const { return _file; }
    /// The field is there and not null.
    bool Present() const;

    /// Reports `message` at this node's path (nothing for a node under a value that was not an object,
    /// which has been reported already).
    void Report(std::string_view message) const;

    /// Reports unless this is an object.
    bool ExpectObject() const;
    /// A field of this object; absent when there is no such field (reads of it then report "missing").
    JsonNode Field(std::string_view key) const;
    /// Reports every field of this object that no `Field` call asked for.
    void RejectUnknownFields() const;
    /// The elements of an array, or nothing (reported) when this is not an array.
    std::optional<std::vector<JsonNode>> Elements() const;

    std::optional<std::string> AsString() const;
    /// A string that is not empty.
    std::optional<std::string> AsName() const;
    std::optional<bool> AsBool() const;
    /// A finite number.
    std::optional<double> AsNumber() const;
    /// A finite number within the range of a float.
    std::optional<float> AsFloat() const;
    /// A whole number within the range of an int (written without a fraction).
    std::optional<int> AsInt() const;
    /// [x, y] or [x, y, z]; z is 0 when left out.
    std::optional<engine::Vec3> AsPosition() const;
    /// [width, height], both positive.
    std::optional<engine::Vec2> AsSize() const;
    /// {"x", "y", "width", "height"}, the size positive.
    std::optional<engine::Rect> AsRect() const;

    // Reads within a range: the typed read, then a report when the value lies outside.
    std::optional<double> AsNonNegative() const;
    std::optional<float> AsNonNegativeFloat() const;
    std::optional<int> AsNonNegativeInt() const;
    std::optional<float> AsPositiveFloat() const;
    /// Above 0 and at most `maximum`.
    std::optional<double> AsPositiveUpTo(double maximum) const;
    std::optional<float> AsFloatAtLeast(float minimum) const;
    std::optional<int> AsIntAtLeast(int minimum) const;
    /// Within `minimum`..`maximum`, both included.
    std::optional<double> AsNumberBetween(double minimum, double maximum) const;
    std::optional<int> AsIntBetween(int minimum, int maximum) const;

    /// A name not seen before in `seen`, which records it; a repeat is reported as a duplicate
    /// `kind` ("duplicate zone name 'x' (also at zones[0].name)").
    std::optional<std::string> AsUniqueName(std::string_view kind, SeenIds& seen) const;
    /// Reports that `name`, a `kind`, was written before at `otherPath`.
    void ReportDuplicate(std::string_view kind, std::string_view name, std::string_view otherPath) const;

    /// Whether this object's "version" field is `FormatVersion`; reports when it is not.
    bool CheckVersion() const;
    /// Whether this is the root of a content file the game can read: an object of `FormatVersion`.
    /// Reports when it is not; the rest of such a file is then not read, since every line about it
    /// would follow from the one reported.
    bool ExpectContentRoot() const;
    /// The root of a file that holds its version and one list in `field`: the list's elements, or
    /// nothing (reported) when this is not a content root (`ExpectContentRoot`) or the list not an
    /// array. An empty list is reported ("must list at least one `item`") and returned.
    std::optional<std::vector<JsonNode>> VersionedList(std::string_view field, std::string_view item) const;

private:
    JsonNode(const nlohmann::json* value, std::string path, std::string_view file, ContentErrors* errors, bool silent);
    std::optional<double> NumberOrReport(std::string_view expected) const;
    std::string FoundText() const;

    const nlohmann::json* _value;
    std::string _path;
    std::string_view _file;
    ContentErrors* _errors;
    bool _silent;
    std::shared_ptr<std::set<std::string, std::less<>>> _askedFields;
};

// The take-once helpers: a read's value goes to its destination only when the read succeeded, so a
// failed read leaves the default in place (its problem is reported already).

/// Fills `out` when the read succeeded.
template <class T>
void Take(std::optional<T> value, T& out)
{
    if (value)
        out = std::move(*value);
}

/// Fills `out` when the read succeeded; clears `ok` when it did not.
template <class T>
void Take(std::optional<T> value, T& out, bool& ok)
{
    if (value)
        out = std::move(*value);
    else
        ok = false;
}

/// Fills `out` with the value converted to its type when the read succeeded.
template <class T, class U>
void TakeAs(std::optional<U> value, T& out)
{
    if (value)
        out = static_cast<T>(*value);
}

} // namespace civic::game
