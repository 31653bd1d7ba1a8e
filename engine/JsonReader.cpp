#include "engine/JsonReader.hpp"

#include "engine/Utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

namespace civic::engine {
namespace {

using nlohmann::json;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsStructural(char c) { return c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ','; }
constexpr bool IsWordChar(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '+' || c == '-';
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

/// Text quoted in a message: cut short and safe to print.
std::string Quote(std::string_view text) { return "'" + Utf8::Printable(Utf8::Shortened(text, JsonReader::MaxQuoted)) + "'"; }

class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    JsonReader::Result Run()
    {
        JsonReader::Result result;
        if (auto encoding = Encoding()) {
            result.Problems.push_back(fmt::format("line 1, column 1: the file is encoded as {}; save it as UTF-8", *encoding));
            return result;
        }
        if (_text.starts_with(ByteOrderMark))
            _at = ByteOrderMark.size();
        json document;
        SkipSpace();
        if (AtEnd()) {
            Report(0, "syntax error: the file is empty");
        } else if (Value(document)) {
            SkipSpace();
            if (!AtEnd())
                Report(_at, fmt::format("syntax error: unexpected {} after the end of the document", Token(_at)));
        }
        if (_listed > JsonReader::MaxListed)
            _problems[_moreLine] += fmt::format("{} more duplicate keys or numbers out of range from here on",
                                                _listed - JsonReader::MaxListed);
        if (_problems.empty())
            result.Document = std::move(document);
        result.Problems = std::move(_problems);
        return result;
    }

private:
    bool AtEnd() const { return _at >= _text.size(); }
    char Peek() const { return _text[_at]; }

    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(Peek()))
            ++_at;
    }

    /// Each of these reads one value into `out` and returns false after a syntax error (reported),
    /// which ends the reading.
    bool Value(json& out)
    {
        SkipSpace();
        if (AtEnd())
            return SyntaxError(_at, "a value");
        const char c = Peek();
        if (c == '{')
            return Object(out);
        if (c == '[')
            return Array(out);
        if (c == '"') {
            std::string text;
            if (!String(text))
                return false;
            out = std::move(text);
            return true;
        }
        if (c == '-' || IsDigit(c))
            return Number(out);
        return Literal(out);
    }

    bool Object(json& out)
    {
        const std::size_t open = _at;
        if (!Enter(open))
            return false;
        out = json::object();
        /// Key → where it was written, for the message about a second one.
        std::map<std::string, std::size_t, std::less<>> keys;
        SkipSpace();
        if (!AtEnd() && Peek() == '}')
            return Leave();
        while (true) {
            SkipSpace();
            if (AtEnd())
                return EndOfFile(open, "a key in double quotes");
            if (Peek() != '"')
                return SyntaxError(_at, "a key in double quotes");
            const std::size_t keyAt = _at;
            std::string key;
            if (!String(key))
                return false;
            SkipSpace();
            if (AtEnd())
                return EndOfFile(open, "':'");
            if (Peek() != ':')
                return SyntaxError(_at, "':' after the key");
            ++_at;
            const std::size_t pathLength = _path.size();
            if (!_path.empty())
                _path += '.';
            _path += Utf8::Shortened(key, JsonReader::MaxQuoted);
            auto [first, inserted] = keys.emplace(key, keyAt);
            bool read = false;
            if (inserted) {
                read = Value(out[key]);
            } else {
                Duplicate(keyAt, first->second);
                json ignored;
                read = Value(ignored);
            }
            _path.resize(pathLength);
            bool closed = false;
            if (!read || !AfterElement(open, '}', closed))
                return false;
            if (closed)
                return true;
        }
    }

    bool Array(json& out)
    {
        const std::size_t open = _at;
        if (!Enter(open))
            return false;
        out = json::array();
        SkipSpace();
        if (!AtEnd() && Peek() == ']')
            return Leave();
        for (std::size_t index = 0;; ++index) {
            const std::size_t pathLength = _path.size();
            _path += fmt::format("[{}]", index);
            out.push_back(nullptr);
            // Only this element grows while it is read, so the reference into the array stays valid.
            const bool read = Value(out.back());
            _path.resize(pathLength);
            bool closed = false;
            if (!read || !AfterElement(open, ']', closed))
                return false;
            if (closed)
                return true;
        }
    }

    /// After an element of the array or object opened at `open`: past the ',' before the next one, or
    /// past `closer` (then `closed`). False after a syntax error.
    bool AfterElement(std::size_t open, char closer, bool& closed)
    {
        const std::string expected = fmt::format("',' or '{}'", closer);
        SkipSpace();
        if (AtEnd())
            return EndOfFile(open, expected);
        if (Peek() == closer) {
            closed = true;
            return Leave();
        }
        if (Peek() != ',')
            return SyntaxError(_at, expected);
        ++_at;
        SkipSpace();
        if (!AtEnd() && Peek() == closer)
            return TrailingComma();
        return true;
    }

    bool Enter(std::size_t open)
    {
        if (++_depth > JsonReader::MaxDepth) {
            Report(open, fmt::format("arrays and objects nested deeper than {} levels", JsonReader::MaxDepth));
            return false;
        }
        ++_at;
        return true;
    }

    bool Leave()
    {
        ++_at;
        --_depth;
        return true;
    }

    /// At the opening quote; reads through the closing one.
    bool String(std::string& out)
    {
        const std::size_t open = _at++;
        while (true) {
            if (AtEnd()) {
                Report(open, "invalid string: it has no closing quote");
                return false;
            }
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++_at;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out))
                    return false;
                continue;
            }
            if (c < 0x20) {
                Report(_at, fmt::format("invalid string: unescaped control character {}{}", Token(_at),
                                        c == '\n' ? " (is the closing quote missing?)" : ""));
                return false;
            }
            const std::size_t length = Utf8::SequenceLength(_text, _at);
            if (length == 0) {
                Report(_at, fmt::format("invalid string: ill-formed UTF-8 byte {}", Quote(_text.substr(_at, 1))));
                return false;
            }
            out.append(_text.substr(_at, length));
            _at += length;
        }
    }

    /// At a backslash inside a string.
    bool Escape(std::string& out)
    {
        const std::size_t at = _at++;
        if (AtEnd())
            return true; // the string's own check reports the missing closing quote
        const char c = Peek();
        ++_at;
        switch (c) {
        case '"':
        case '\\':
        case '/': out += c; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default:
            Report(at, fmt::format("invalid string: unknown escape {}",
                                   Quote(_text.substr(at, 1 + std::max<std::size_t>(1, Utf8::SequenceLength(_text, at + 1))))));
            return false;
        }
        auto unit = HexUnit(at);
        if (!unit)
            return false;
        std::uint32_t codePoint = *unit;
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF)
            return LoneSurrogate(at);
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            // A character beyond U+FFFF is written as a pair: a high surrogate, then a low one.
            if (_text.substr(_at, 2) != "\\u")
                return LoneSurrogate(at);
            const std::size_t lowAt = _at;
            _at += 2;
            auto low = HexUnit(lowAt);
            if (!low)
                return false;
            if (*low < 0xDC00 || *low > 0xDFFF)
                return LoneSurrogate(at);
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
        }
        AppendUtf8(out, codePoint);
        return true;
    }

    /// The four hexadecimal digits after "\u" (at `escape`).
    std::optional<std::uint32_t> HexUnit(std::size_t escape)
    {
        std::uint32_t unit = 0;
        for (int i = 0; i < 4; ++i, ++_at) {
            const int digit = AtEnd() ? -1 : HexValue(Peek());
            if (digit < 0) {
                Report(escape, fmt::format("invalid string: {} needs four hexadecimal digits", Quote(_text.substr(escape, _at - escape + 1))));
                return std::nullopt;
            }
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
        }
        return unit;
    }

    bool LoneSurrogate(std::size_t escape)
    {
        Report(escape, fmt::format("invalid string: {} is half of a surrogate pair without its other half",
                                   Quote(_text.substr(escape, 6))));
        return false;
    }

    bool Number(json& out)
    {
        const std::size_t start = _at;
        const auto digits = [&] {
            const std::size_t from = _at;
            while (!AtEnd() && IsDigit(Peek()))
                ++_at;
            return _at > from;
        };
        bool wellFormed = true;
        bool integer = true;
        if (Peek() == '-')
            ++_at;
        if (!AtEnd() && Peek() == '0')
            ++_at;
        else
            wellFormed = digits();
        if (wellFormed && !AtEnd() && Peek() == '.') {
            ++_at;
            integer = false;
            wellFormed = digits();
        }
        if (wellFormed && !AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++_at;
            integer = false;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
                ++_at;
            wellFormed = digits();
        }
        // "01", "1.2.3" and "12px" would otherwise read as a number followed by a confusing second error.
        if (!wellFormed || (!AtEnd() && IsWordChar(Peek()))) {
            Report(start, fmt::format("syntax error: invalid number {}", Token(start)));
            return false;
        }
        const std::string_view token = _text.substr(start, _at - start);
        const char* first = token.data();
        const char* last = token.data() + token.size();
        if (integer) {
            // Like other readers, a whole number beyond 64 bits becomes a floating-point one.
            if (token.front() == '-') {
                std::int64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            } else {
                std::uint64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc()) {
                    out = value;
                    return true;
                }
            }
        }
        double value = 0;
        if (std::from_chars(first, last, value).ec == std::errc()) {
            out = value;
            return true;
        }
        ReportAndReadOn(start, [&] {
            const std::size_t length = Utf8::CountCharacters(token);
            return fmt::format("number {}{} is {}", Quote(token),
                               length > JsonReader::MaxQuoted ? fmt::format(" ({} characters)", length) : "",
                               TooLarge(token) ? "too large (the largest is about 1.8e308)"
                                               : "too small to tell from 0 (the smallest is about 4.9e-324)");
        });
        // Read on: the text is well-formed, and the rest of it may hold more problems.
        out = nullptr;
        return true;
    }

    /// Whether a number that no double holds is beyond the largest one rather than below the smallest.
    static bool TooLarge(std::string_view token)
    {
        long double wide = 0;
        if (std::from_chars(token.data(), token.data() + token.size(), wide).ec == std::errc())
            return wide <= -1.0L || wide >= 1.0L;
        // Beyond even a long double: the exponent's sign says which way.
        const std::size_t exponent = token.find_first_of("eE");
        return exponent == std::string_view::npos || token.substr(exponent + 1, 1) != "-";
    }

    bool Literal(json& out)
    {
        const std::size_t start = _at;
        while (!AtEnd() && IsWordChar(Peek()))
            ++_at;
        const std::string_view word = _text.substr(start, _at - start);
        if (word == "true")
            out = true;
        else if (word == "false")
            out = false;
        else if (word == "null")
            out = nullptr;
        else
            return SyntaxError(start, "a value");
        return true;
    }

    void Duplicate(std::size_t keyAt, std::size_t firstAt)
    {
        ReportAndReadOn(keyAt, [&] { return fmt::format("{}: duplicate key (also on line {})", Utf8::Printable(_path), Line(firstAt)); });
    }

    /// Reports a problem after which the reading goes on, up to `MaxListed` of them.
    template <class Message>
    void ReportAndReadOn(std::size_t offset, Message message)
    {
        ++_listed;
        if (_listed <= JsonReader::MaxListed) {
            Report(offset, message());
        } else if (_listed == JsonReader::MaxListed + 1) {
            // Filled in with the count at the end.
            Report(offset, "");
            _moreLine = _problems.size() - 1;
        }
    }

    /// The token at `offset` as a message shows it: the end of the file, or the token quoted.
    std::string Token(std::size_t offset) const
    {
        if (offset >= _text.size())
            return "end of file";
        const char c = _text[offset];
        std::size_t end = offset + 1;
        if (c == '"') {
            while (end < _text.size() && _text[end] != '"' && _text[end] != '\n')
                end += _text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, _text.size());
        } else if (!IsStructural(c) && static_cast<unsigned char>(c) >= 0x20) {
            while (end < _text.size() && !IsSpace(_text[end]) && !IsStructural(_text[end]) && _text[end] != '"'
                   && static_cast<unsigned char>(_text[end]) >= 0x20)
                ++end;
        }
        return Quote(_text.substr(offset, end - offset));
    }

    bool SyntaxError(std::size_t offset, std::string_view expected)
    {
        std::string hint;
        if (offset < _text.size()) {
            const std::string_view rest = _text.substr(offset);
            if (rest.front() == '\'')
                hint = " (strings and keys are written in double quotes)";
            else if (rest.starts_with("//") || rest.starts_with("/*"))
                hint = " (JSON has no comments)";
        }
        Report(offset, fmt::format("syntax error: unexpected {}; expected {}{}", Token(offset), expected, hint));
        return false;
    }

    bool EndOfFile(std::size_t open, std::string_view expected)
    {
        Report(_at, fmt::format("syntax error: unexpected end of file; expected {} (the '{}' on line {} is not closed)",
                                expected, _text[open], Line(open)));
        return false;
    }

    bool TrailingComma()
    {
        Report(_at, fmt::format("syntax error: unexpected '{}' after ','; no comma goes after the last element", Peek()));
        return false;
    }

    void Report(std::size_t offset, std::string_view message)
    {
        _problems.push_back(fmt::format("line {}, column {}: {}", Line(offset), Column(offset), message));
    }

    std::size_t LineIndex(std::size_t offset)
    {
        if (_lineStarts.empty()) {
            _lineStarts.push_back(_text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0);
            for (std::size_t i = 0; i < _text.size(); ++i)
                if (_text[i] == '\n')
                    _lineStarts.push_back(i + 1);
        }
        const auto after = std::upper_bound(_lineStarts.begin() + 1, _lineStarts.end(), offset);
        return static_cast<std::size_t>(after - _lineStarts.begin()) - 1;
    }

    std::size_t Line(std::size_t offset) { return LineIndex(offset) + 1; }

    std::size_t Column(std::size_t offset)
    {
        const std::size_t start = _lineStarts[LineIndex(offset)];
        offset = std::min(offset, _text.size());
        return offset <= start ? 1 : Utf8::CountCharacters(_text.substr(start, offset - start)) + 1;
    }

    /// The encoding named by a byte-order mark or by the pattern of NUL bytes that the first
    /// characters (ASCII in any JSON text) leave in UTF-16 and UTF-32 (RFC 4627, section 3).
    std::optional<std::string_view> Encoding() const
    {
        const std::size_t n = _text.size();
        const auto zero = [&](std::size_t i) { return _text[i] == '\0'; };
        const auto starts = [&](std::string_view bytes) { return _text.starts_with(bytes); };
        using namespace std::string_view_literals;
        if (starts("\xFF\xFE\0\0"sv))
            return "UTF-32 (little-endian)";
        if (starts("\0\0\xFE\xFF"sv))
            return "UTF-32 (big-endian)";
        if (starts("\xFF\xFE"sv))
            return "UTF-16 (little-endian)";
        if (starts("\xFE\xFF"sv))
            return "UTF-16 (big-endian)";
        if (n >= 4) {
            if (zero(0) && zero(1) && zero(2) && !zero(3))
                return "UTF-32 (big-endian)";
            if (!zero(0) && zero(1) && zero(2) && zero(3))
                return "UTF-32 (little-endian)";
            if (zero(0) && !zero(1) && zero(2) && !zero(3))
                return "UTF-16 (big-endian)";
            if (!zero(0) && zero(1) && !zero(2) && zero(3))
                return "UTF-16 (little-endian)";
        } else if (n >= 2) {
            if (zero(0) && !zero(1))
                return "UTF-16 (big-endian)";
            if (!zero(0) && zero(1))
                return "UTF-16 (little-endian)";
        }
        return std::nullopt;
    }

    std::string_view _text;
    std::size_t _at = 0;
    int _depth = 0;
    /// Where the value being read sits, as the content messages write it ("zones[3].name").
    std::string _path;
    /// Offset of the first character of each line, made on the first message.
    std::vector<std::size_t> _lineStarts;
    /// Problems reported by `ReportAndReadOn` so far, and the line that counts those past the limit.
    std::size_t _listed = 0;
    std::size_t _moreLine = 0;
    std::vector<std::string> _problems;
};

} // namespace

JsonReader::Result JsonReader::Read(std::string_view text) { return Reader(text).Run(); }

} // namespace civic::engine
