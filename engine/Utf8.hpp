#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace civic::engine {

/// UTF-8 as RFC 3629 defines it (no overlong forms, no surrogates, nothing above U+10FFFF), for text
/// that comes from files and goes to a person: counting characters and making it safe to print.
class Utf8 {
public:
    Utf8() = delete;

    /// Length (1 to 4) of the well-formed sequence that starts at `at`, or 0 when the byte there
    /// begins none (a continuation byte, a truncated or overlong sequence, a surrogate, an invalid byte).
    static std::size_t SequenceLength(std::string_view text, std::size_t at);

    /// Characters in `text`: each well-formed sequence counts one, every other byte one.
    static std::size_t CountCharacters(std::string_view text);

    /// `text` with what a terminal would act on or garble written as escapes: control characters
    /// (U+0000–U+001F, U+007F–U+009F) as `\u001B`, bytes that are not well-formed UTF-8 as `\xFF`.
    /// Everything else is kept, so printable text passes unchanged.
    static std::string Printable(std::string_view text);

    /// The first `limit` characters of `text`, followed by "…" when something was cut.
    static std::string Shortened(std::string_view text, std::size_t limit);
};

} // namespace civic::engine
