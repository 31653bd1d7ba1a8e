#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::engine {

/// Reads JSON text (RFC 8259, UTF-8) into a document, strictly, and says what is wrong so that a person
/// can find it. Every byte counts: anything after the document is an error (also after a NUL byte, which
/// is no end of text here), a key given twice in one object is an error instead of the last one silently
/// winning, and arrays and objects nest at most `MaxDepth` levels, which also bounds the reader's own
/// recursion on hostile text.
///
/// Each problem is one line "line L, column C: what is wrong"; columns count characters, not bytes. The
/// text a message quotes is cut after `MaxQuoted` characters and has its control characters and
/// ill-formed bytes escaped (`Utf8::Printable`), and a file in UTF-16 or UTF-32 is named as such. A syntax
/// error ends the reading; duplicate keys and numbers out of range do not, so one reading lists them all.
class JsonReader {
public:
    JsonReader() = delete;

    static constexpr int MaxDepth = 256;
    /// Characters of a token or key quoted in a message.
    static constexpr std::size_t MaxQuoted = 24;
    /// Problems that do not end the reading (duplicate keys, numbers out of range) listed one by one;
    /// the rest are counted in one more line, so hostile text cannot print a line per byte.
    static constexpr std::size_t MaxListed = 10;

    struct Result {
        /// The document, when the text had no problem at all.
        std::optional<nlohmann::json> Document;
        /// In the order of the text; empty when there is a document.
        std::vector<std::string> Problems;
    };

    static Result Read(std::string_view text);
};

} // namespace civic::engine
