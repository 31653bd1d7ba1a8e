/*
 * Steps through a parsed document and reads typed values from it, adding a line with file and path
 * to the shared error list for what does not fit. Callers go down with `Field` or `Elements` and
 * read the child with one of the `As` functions. The range reads build on the typed reads, so a
 * value of the wrong type is not reported again for its range. `Field` also records each key asked
 * for, and `RejectUnknownFields` compares the object with that record, so it has to follow the
 * last `Field` call.
 */
#include "game/content/JsonNode.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace civic::game {

JsonNode::JsonNode(const nlohmann::json& document, std::string_view file, ContentErrors& errors)
    : JsonNode(&document, "", file, &errors, false)
{
}

JsonNode::JsonNode(const nlohmann::json* value, std::string path, std::string_view file, ContentErrors* errors, bool silent)
    : _value(value), _path(std::move(path)), _file(file), _errors(errors), _silent(silent)
{
    // Only an object has this record, so code that uses it checks for an object first. Being
    // shared, it can grow through const reads and through copies of the node. Another `Field` call
    // for the same key, though, makes a child with a fresh record.
    if (_value && _value->is_object())
        _askedFields = std::make_shared<std::set<std::string, std::less<>>>();
}

bool JsonNode::Present() const { return _value && !_value->is_null(); }

void JsonNode::Report(std::string_view message) const
{
    if (!_silent)
        _errors->Add(_file, _path, message);
}

std::string JsonNode::FoundText() const
{
    if (!_value)
        return "nothing";
    if (_value->is_boolean())
        return "a boolean";
    if (_value->is_number())
        return "a number";
    if (_value->is_string())
        return "a string";
    if (_value->is_array())
        return "an array";
    if (_value->is_object())
        return "an object";
    return "null";
}

bool JsonNode::ExpectObject() const
{
    if (_value && _value->is_object())
        return true;
    // A null pointer stands for an absent value and reads as "missing"; a null written in the file
    // is a value and reads as "found null".
    Report(_value ? "expected an object, found " + FoundText() : "missing");
    return false;
}

JsonNode JsonNode::Field(std::string_view key) const
{
    std::string path = _path.empty() ? std::string(key) : _path + "." + std::string(key);
    // The problem lies with the parent, so the child is silent: when `area` is absent, reading
    // `area.x` adds no line, and reading `area` itself as an object reports it.
    if (!_value || !_value->is_object())
        return JsonNode(nullptr, std::move(path), _file, _errors, true);
    _askedFields->emplace(key);
    auto found = _value->find(key);
    // An absent field of a real object takes over the parent's setting instead of going silent, so
    // reading it reports "missing".
    if (found == _value->end())
        return JsonNode(nullptr, std::move(path), _file, _errors, _silent);
    return JsonNode(&*found, std::move(path), _file, _errors, _silent);
}

void JsonNode::RejectUnknownFields() const
{
    if (!_value || !_value->is_object())
        return;
    for (const auto& [key, value] : _value->items()) {
        (void)value;
        // `Field` adds the key to the record while reporting it, so a second call does not repeat
        // the line.
        if (!_askedFields->contains(key))
            Field(key).Report("unknown field");
    }
}

std::optional<std::vector<JsonNode>> JsonNode::Elements() const
{
    if (!_value || !_value->is_array()) {
        Report(_value ? "expected an array, found " + FoundText() : "missing");
        return std::nullopt;
    }
    std::vector<JsonNode> elements;
    elements.reserve(_value->size());
    for (std::size_t i = 0; i < _value->size(); ++i)
        elements.push_back(JsonNode(&(*_value)[i], _path + "[" + std::to_string(i) + "]", _file, _errors, _silent));
    return elements;
}

std::optional<std::string> JsonNode::AsString() const
{
    if (_value && _value->is_string())
        return _value->get<std::string>();
    Report(_value ? "expected a string, found " + FoundText() : "missing");
    return std::nullopt;
}

std::optional<std::string> JsonNode::AsName() const
{
    auto text = AsString();
    if (text && text->empty()) {
        Report("must not be empty");
        return std::nullopt;
    }
    return text;
}

std::optional<bool> JsonNode::AsBool() const
{
    if (_value && _value->is_boolean())
        return _value->get<bool>();
    Report(_value ? "expected true or false, found " + FoundText() : "missing");
    return std::nullopt;
}

std::optional<double> JsonNode::NumberOrReport(std::string_view expected) const
{
    if (!_value) {
        Report("missing");
        return std::nullopt;
    }
    if (!_value->is_number()) {
        Report("expected " + std::string(expected) + ", found " + FoundText());
        return std::nullopt;
    }
    const double number = _value->get<double>();
    // Later range tests rely on this: every comparison with NaN is false, so it would pass the
    // size test in `AsFloat`.
    if (!std::isfinite(number)) {
        Report("must be a finite number");
        return std::nullopt;
    }
    return number;
}

std::optional<double> JsonNode::AsNumber() const { return NumberOrReport("a number"); }

std::optional<float> JsonNode::AsFloat() const
{
    auto number = NumberOrReport("a number");
    // Tested as a double, before narrowing: 1e39 is a fine double but lies above the largest
    // float, about 3.4e38.
    if (number && std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Report("is out of range");
        return std::nullopt;
    }
    if (!number)
        return std::nullopt;
    return static_cast<float>(*number);
}

std::optional<int> JsonNode::AsInt() const
{
    // Goes by how the number is stored, so 5 is accepted while 5.0 is a floating-point value and
    // is refused.
    if (_value && _value->is_number_integer()) {
        // Unsigned values are compared as unsigned, because the largest 64-bit one would turn into
        // -1 as a signed number and seem to fit. 3000000000 is above 2147483647 and is reported as
        // out of range.
        const bool fits = _value->is_number_unsigned()
            ? _value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : _value->get<std::int64_t>() >= std::numeric_limits<int>::min()
                && _value->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (fits)
            return static_cast<int>(_value->get<std::int64_t>());
        Report("is out of range");
        return std::nullopt;
    }
    Report(_value ? "expected a whole number, found " + FoundText() : "missing");
    return std::nullopt;
}

std::optional<engine::Vec3> JsonNode::AsPosition() const
{
    constexpr std::string_view Expected = "expected a position [x, y] or [x, y, z]";
    if (!_value || !_value->is_array() || _value->size() < 2 || _value->size() > 3) {
        if (!_value)
            Report("missing");
        else if (_value->is_array())
            Report(std::string(Expected) + ", found " + std::to_string(_value->size()) + " values");
        else
            Report(std::string(Expected) + ", found " + FoundText());
        return std::nullopt;
    }
    auto elements = Elements();
    // The third slot starts at 0 so that [x, y] passes the test below; a z that is written but
    // unreadable clears it and fails the position.
    std::optional<float> coordinates[3] = {std::nullopt, std::nullopt, 0.0f};
    for (std::size_t i = 0; i < elements->size(); ++i)
        coordinates[i] = (*elements)[i].AsFloat();
    if (!coordinates[0] || !coordinates[1] || !coordinates[2])
        return std::nullopt;
    return engine::Vec3{*coordinates[0], *coordinates[1], *coordinates[2]};
}

std::optional<engine::Vec2> JsonNode::AsSize() const
{
    if (!_value || !_value->is_array() || _value->size() != 2) {
        Report(_value ? "expected a size [width, height], found " + FoundText() : "missing");
        return std::nullopt;
    }
    // The array check above guarantees a result here. Both sides are read before either is tested,
    // so two bad values give two lines.
    auto elements = Elements();
    auto width = (*elements)[0].AsFloat();
    auto height = (*elements)[1].AsFloat();
    if (!width || !height)
        return std::nullopt;
    if (*width <= 0 || *height <= 0) {
        Report("width and height must be positive");
        return std::nullopt;
    }
    return engine::Vec2{*width, *height};
}

std::optional<engine::Rect> JsonNode::AsRect() const
{
    if (!ExpectObject())
        return std::nullopt;
    auto x = Field("x").AsFloat();
    auto y = Field("y").AsFloat();
    auto widthNode = Field("width");
    auto heightNode = Field("height");
    auto width = widthNode.AsFloat();
    auto height = heightNode.AsFloat();
    // All four fields have been asked for by now, so only extra ones are reported.
    RejectUnknownFields();
    // The report goes to the side's own path, and clearing the value fails the rectangle at the
    // end. A width of -5 with a height of 0 therefore gives two lines.
    if (width && *width <= 0) {
        widthNode.Report("must be positive");
        width.reset();
    }
    if (height && *height <= 0) {
        heightNode.Report("must be positive");
        height.reset();
    }
    if (!x || !y || !width || !height)
        return std::nullopt;
    return engine::Rect{*x, *y, *width, *height};
}

namespace {

/// `value` when it passes `fits`; otherwise `node` reports `message` and there is nothing.
template <class T, class Fits>
std::optional<T> Within(const JsonNode& node, std::optional<T> value, Fits fits, const std::string& message)
{
    // An empty value has been reported by the typed read and passes through without a second
    // message.
    if (value && !fits(*value)) {
        node.Report(message);
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<double> JsonNode::AsNonNegative() const
{
    return Within(*this, AsNumber(), [](double v) { return v >= 0; }, "must not be negative");
}

std::optional<float> JsonNode::AsNonNegativeFloat() const
{
    return Within(*this, AsFloat(), [](float v) { return v >= 0; }, "must not be negative");
}

std::optional<int> JsonNode::AsNonNegativeInt() const
{
    return Within(*this, AsInt(), [](int v) { return v >= 0; }, "must not be negative");
}

std::optional<float> JsonNode::AsPositiveFloat() const
{
    return Within(*this, AsFloat(), [](float v) { return v > 0; }, "must be positive");
}

std::optional<double> JsonNode::AsPositiveUpTo(double maximum) const
{
    // The maximum itself is accepted and 0 is not: with a maximum of 1, both 0.25 and 1 pass.
    return Within(*this, AsNumber(), [&](double v) { return v > 0 && v <= maximum; },
                  fmt::format("must be above 0 and at most {}", maximum));
}

std::optional<float> JsonNode::AsFloatAtLeast(float minimum) const
{
    return Within(*this, AsFloat(), [&](float v) { return v >= minimum; }, fmt::format("must be at least {}", minimum));
}

std::optional<int> JsonNode::AsIntAtLeast(int minimum) const
{
    return Within(*this, AsInt(), [&](int v) { return v >= minimum; }, fmt::format("must be at least {}", minimum));
}

std::optional<double> JsonNode::AsNumberBetween(double minimum, double maximum) const
{
    return Within(*this, AsNumber(), [&](double v) { return v >= minimum && v <= maximum; },
                  fmt::format("must be between {} and {}", minimum, maximum));
}

std::optional<int> JsonNode::AsIntBetween(int minimum, int maximum) const
{
    return Within(*this, AsInt(), [&](int v) { return v >= minimum && v <= maximum; },
                  fmt::format("must be between {} and {}", minimum, maximum));
}

std::optional<std::string> JsonNode::AsUniqueName(std::string_view kind, SeenIds& seen) const
{
    auto name = AsName();
    if (!name)
        return std::nullopt;
    // `emplace` leaves an existing entry alone, so a third use of a name still points to the first
    // place it was written.
    auto [other, inserted] = seen.emplace(*name, _path);
    if (!inserted) {
        ReportDuplicate(kind, *name, other->second);
        return std::nullopt;
    }
    return name;
}

void JsonNode::ReportDuplicate(std::string_view kind, std::string_view name, std::string_view otherPath) const
{
    Report(fmt::format("duplicate {} '{}' (also at {})", kind, name, otherPath));
}

bool JsonNode::CheckVersion() const
{
    auto version = Field("version");
    // A null version counts as missing too, and gets the message that shows what to write.
    if (!version.Present()) {
        version.Report(fmt::format("missing (every content file starts with \"version\": {})", FormatVersion));
        return false;
    }
    auto value = version.AsInt();
    if (value && *value != FormatVersion)
        version.Report(fmt::format("unsupported version {} (this game reads version {})", *value, FormatVersion));
    // An empty `value` compares unequal to the number, so a version that could not be read also
    // gives false.
    return value == FormatVersion;
}

// The version is looked at only on an object, so any other root gives a single line.
bool JsonNode::ExpectContentRoot() const { return ExpectObject() && CheckVersion(); }

std::optional<std::vector<JsonNode>> JsonNode::VersionedList(std::string_view field, std::string_view item) const
{
    if (!ExpectContentRoot())
        return std::nullopt;
    auto listNode = Field(field);
    auto list = listNode.Elements();
    // Runs even when the list could not be read. A caller with more fields at the root has to ask
    // for them before this call, or they are reported as unknown.
    RejectUnknownFields();
    if (list && list->empty())
        listNode.Report(fmt::format("must list at least one {}", item));
    return list;
}

} // namespace civic::game
