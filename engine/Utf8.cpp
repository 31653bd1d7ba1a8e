#include "engine/Utf8.hpp"

#include <fmt/format.h>

namespace civic::engine {
namespace {

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

std::size_t Utf8::SequenceLength(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The bounds of the second byte rule out overlong forms (E0, F0), surrogates (ED) and code points
    // above U+10FFFF (F4); RFC 3629, section 4.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(byte(i)))
            return 0;
    return length;
}

std::size_t Utf8::CountCharacters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t length = SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    return count;
}

std::string Utf8::Printable(std::string_view text)
{
    std::string printable;
    printable.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            printable += fmt::format("\\x{:02X}", lead);
            ++at;
            continue;
        }
        if (lead < 0x20 || lead == 0x7F) {
            printable += fmt::format("\\u{:04X}", lead);
        } else if (lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // C1 controls (U+0080–U+009F); some terminals take U+009B as the start of a command.
            printable += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[at + 1]));
        } else {
            printable.append(text.substr(at, length));
        }
        at += length;
    }
    return printable;
}

std::string Utf8::Shortened(std::string_view text, std::size_t limit)
{
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < limit; ++count) {
        const std::size_t length = SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    if (at >= text.size())
        return std::string(text);
    return std::string(text.substr(0, at)) + "…";
}

} // namespace civic::engine
