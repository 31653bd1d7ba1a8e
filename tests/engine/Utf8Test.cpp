#include "engine/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace civic::engine {
namespace {

using namespace std::string_literals;

TEST(Utf8, SequencesFollowRfc3629)
{
    const struct {
        std::string Bytes;
        std::size_t Length;
    } cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},           // é
        {"\xE2\x82\xAC", 3},       // €
        {"\xF0\x9F\x98\x80", 4},   // 😀
        {"\xF4\x8F\xBF\xBF", 4},   // U+10FFFF, the last code point
        {"\xC0\x80", 0},           // overlong NUL
        {"\xC1\xBF", 0},           // overlong
        {"\xE0\x80\x80", 0},       // overlong
        {"\xF0\x80\x80\x80", 0},   // overlong
        {"\xED\xA0\x80", 0},       // a surrogate, U+D800
        {"\xF4\x90\x80\x80", 0},   // above U+10FFFF
        {"\xF5\x80\x80\x80", 0},
        {"\xFF", 0},
        {"\x80", 0},               // a continuation byte alone
        {"\xE2\x82", 0},           // cut short
        {"\xE2\x28\xAC", 0},       // a continuation byte missing
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8::SequenceLength(c.Bytes, 0), c.Length) << testing::PrintToString(c.Bytes);
    EXPECT_EQ(Utf8::SequenceLength("ab", 2), 0u) << "past the end";
}

TEST(Utf8, PrintableEscapesWhatATerminalWouldActOn)
{
    const struct {
        std::string Text;
        std::string Printable;
    } cases[] = {
        {"plain text, Café €5 😀", "plain text, Café €5 😀"},
        {"red \x1B[31m", R"(red \u001B[31m)"},
        {"a\0b"s, R"(a\u0000b)"},
        {"tab\tline\n", R"(tab\u0009line\u000A)"},
        {"\x7F", R"(\u007F)"},
        {"\xC2\x9B" "2J", R"(\u009B2J)"},  // C1 control sequence introducer
        {"\xC2\xA0", "\xC2\xA0"},          // no-break space is printable
        {"lone \xFF byte", R"(lone \xFF byte)"},
        {"\xED\xA0\x80", R"(\xED\xA0\x80)"},
        {"\xE2\x82", R"(\xE2\x82)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8::Printable(c.Text), c.Printable) << testing::PrintToString(c.Text);
}

TEST(Utf8, CountsAndCutsByCharacter)
{
    EXPECT_EQ(Utf8::CountCharacters("é€😀\xFF" "a"), 5u) << "an ill-formed byte counts one";
    EXPECT_EQ(Utf8::CountCharacters(""), 0u);
    EXPECT_EQ(Utf8::Shortened("abcdef", 3), "abc…");
    EXPECT_EQ(Utf8::Shortened("abc", 3), "abc");
    EXPECT_EQ(Utf8::Shortened("ééé", 2), "éé…") << "never inside a character";
    EXPECT_EQ(Utf8::Shortened("\xFF\xFF\xFF", 1), "\xFF…");
}

} // namespace
} // namespace civic::engine
