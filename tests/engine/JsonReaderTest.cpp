#include "engine/JsonReader.hpp"

#include "engine/Files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace civic::engine {
namespace {

using namespace std::string_literals;
using nlohmann::json;

TEST(JsonReader, ReadsWhatTheLibraryReads)
{
    std::vector<std::string> texts = {
        R"({"a": [1, -2, 3.5, 1e3, -0, 0.25e-2, 18446744073709551615, -9223372036854775808, 99999999999999999999]})",
        R"({"s": "\u00e9\ud83d\ude00 \"q\" \\ \/ \b\f\n\r\t", "t": true, "f": false, "n": null, "o": {}, "e": []})",
        " \t\r\n [ ] \n",
        "\xEF\xBB\xBF{\"after a byte-order mark\": 1}",
        "\"text\"",
        "4",
    };
    for (const char* name : {"city.json", "stations.json", "videos.json"}) {
        auto text = ReadFile(std::filesystem::path(CIVIC_CONTENT_DIR) / name);
        ASSERT_TRUE(text) << name;
        texts.push_back(*text);
    }
    for (const auto& text : texts) {
        const auto read = JsonReader::Read(text);
        ASSERT_TRUE(read.Document) << text.substr(0, 80) << testing::PrintToString(read.Problems);
        EXPECT_EQ(*read.Document, json::parse(text)) << text.substr(0, 80);
        EXPECT_EQ(read.Document->dump(), json::parse(text).dump()) << "the same number types";
    }
}

struct ProblemCase {
    const char* What;
    std::string Text;
    std::string Problem;
};

TEST(JsonReader, SaysWhatIsWrongAndWhere)
{
    const std::string longNumber = "1" + std::string(200, '7') + "e200";
    const std::vector<ProblemCase> cases = {
        // the whole text is read
        {"junk after a NUL", "{\"a\": 1}\0junk"s, R"(line 1, column 9: syntax error: unexpected '\u0000' after the end of the document)"},
        {"a NUL between values", "[1,\0 2]"s, R"(line 1, column 4: syntax error: unexpected '\u0000'; expected a value)"},
        {"a NUL in a string", "[\"a\0\"]"s, R"(line 1, column 4: invalid string: unescaped control character '\u0000')"},
        {"a second document", "{}\n{}", "line 2, column 1: syntax error: unexpected '{' after the end of the document"},
        {"nothing", "", "line 1, column 1: syntax error: the file is empty"},
        {"only blanks", " \n\t ", "line 1, column 1: syntax error: the file is empty"},
        // keys
        {"a duplicate key", "{\n  \"a\": -5,\n  \"a\": 30\n}", "line 3, column 3: a: duplicate key (also on line 2)"},
        {"a duplicate deep down", R"({"s": [{"b": {"p": 1, "p": 2}}]})", "line 1, column 23: s[0].b.p: duplicate key (also on line 1)"},
        {"a key without quotes", "{a: 1}", "line 1, column 2: syntax error: unexpected 'a'; expected a key in double quotes"},
        {"single quotes", "{'a': 1}",
         "line 1, column 2: syntax error: unexpected ''a''; expected a key in double quotes (strings and keys are written in "
         "double quotes)"},
        {"no colon", R"({"a" 1})", "line 1, column 6: syntax error: unexpected '1'; expected ':' after the key"},
        // structure
        {"no value", R"({"a": })", "line 1, column 7: syntax error: unexpected '}'; expected a value"},
        {"a trailing comma", "[1, 2,]", "line 1, column 7: syntax error: unexpected ']' after ','; no comma goes after the last element"},
        {"a missing comma", "[1 2]", "line 1, column 4: syntax error: unexpected '2'; expected ',' or ']'"},
        {"not closed", "{\n\"a\": [1,\n2",
         "line 3, column 2: syntax error: unexpected end of file; expected ',' or ']' (the '[' on line 2 is not closed)"},
        {"a comment", "// the city\n{}", "line 1, column 1: syntax error: unexpected '//'; expected a value (JSON has no comments)"},
        {"a misspelt literal", "[tru]", "line 1, column 2: syntax error: unexpected 'tru'; expected a value"},
        {"a long word, cut", "[" + std::string(100, 'x') + "]",
         "line 1, column 2: syntax error: unexpected 'xxxxxxxxxxxxxxxxxxxxxxxx…'; expected a value"},
        // numbers
        {"a leading zero", "[012]", "line 1, column 2: syntax error: invalid number '012'"},
        {"a unit", "[12px]", "line 1, column 2: syntax error: invalid number '12px'"},
        {"no digits after the point", "[1.]", "line 1, column 2: syntax error: invalid number '1.'"},
        {"too large", "[1e400]", "line 1, column 2: number '1e400' is too large (the largest is about 1.8e308)"},
        {"too small", "[-1e-400]", "line 1, column 2: number '-1e-400' is too small to tell from 0 (the smallest is about 4.9e-324)"},
        {"too large and long", "[" + longNumber + "]",
         "line 1, column 2: number '177777777777777777777777…' (205 characters) is too large (the largest is about 1.8e308)"},
        // strings and bytes
        {"an unescaped newline", "[\"abc\n\"]", R"(line 1, column 6: invalid string: unescaped control character '\u000A' (is the closing quote missing?))"},
        {"no closing quote", "[\"abc", "line 1, column 2: invalid string: it has no closing quote"},
        {"an unknown escape", R"(["\x"])", R"(line 1, column 3: invalid string: unknown escape '\x')"},
        {"a short \\u escape", R"(["\u12"])", R"(line 1, column 3: invalid string: '\u12"' needs four hexadecimal digits)"},
        {"a lone high surrogate", R"(["\ud83d!"])", R"(line 1, column 3: invalid string: '\ud83d' is half of a surrogate pair without its other half)"},
        {"a lone low surrogate", R"(["\ude00"])", R"(line 1, column 3: invalid string: '\ude00' is half of a surrogate pair without its other half)"},
        {"ill-formed UTF-8 in a string", "[\"a\xFF" "b\"]", R"(line 1, column 4: invalid string: ill-formed UTF-8 byte '\xFF')"},
        {"an overlong form", "[\"\xC0\xAF\"]", R"(line 1, column 3: invalid string: ill-formed UTF-8 byte '\xC0')"},
        {"a stray byte", "[\xFF]", R"(line 1, column 2: syntax error: unexpected '\xFF'; expected a value)"},
        {"an escape character", "[\x1B[2J]", R"(line 1, column 2: syntax error: unexpected '\u001B'; expected a value)"},
        {"columns count characters", "{\"é€😀\": 1 2}", "line 1, column 11: syntax error: unexpected '2'; expected ',' or '}'"},
        {"a byte-order mark is no column", "\xEF\xBB\xBF{]", "line 1, column 2: syntax error: unexpected ']'; expected a key in double quotes"},
        // encodings
        {"UTF-16 LE with its mark", "\xFF\xFE{\0}\0"s, "line 1, column 1: the file is encoded as UTF-16 (little-endian); save it as UTF-8"},
        {"UTF-16 BE with its mark", "\xFE\xFF\0{\0}"s, "line 1, column 1: the file is encoded as UTF-16 (big-endian); save it as UTF-8"},
        {"UTF-16 LE", "{\0\"\0"s, "line 1, column 1: the file is encoded as UTF-16 (little-endian); save it as UTF-8"},
        {"UTF-16 BE", "\0[\0]"s, "line 1, column 1: the file is encoded as UTF-16 (big-endian); save it as UTF-8"},
        {"UTF-32 LE with its mark", "\xFF\xFE\0\0[\0\0\0"s, "line 1, column 1: the file is encoded as UTF-32 (little-endian); save it as UTF-8"},
        {"UTF-32 BE", "\0\0\0[\0\0\0]"s, "line 1, column 1: the file is encoded as UTF-32 (big-endian); save it as UTF-8"},
        {"UTF-32 LE", "[\0\0\0]\0\0\0"s, "line 1, column 1: the file is encoded as UTF-32 (little-endian); save it as UTF-8"},
    };
    for (const auto& c : cases) {
        const auto read = JsonReader::Read(c.Text);
        EXPECT_FALSE(read.Document) << c.What;
        EXPECT_EQ(read.Problems, std::vector<std::string>{c.Problem}) << c.What;
    }
}

TEST(JsonReader, ReadsOnPastProblemsThatLeaveTheTextReadable)
{
    const auto read = JsonReader::Read("{\"a\": 1e999, \"a\": 2,\n \"b\": -1e999, \"c\": [1,}");
    EXPECT_FALSE(read.Document);
    EXPECT_EQ(read.Problems, (std::vector<std::string>{
                                 "line 1, column 7: number '1e999' is too large (the largest is about 1.8e308)",
                                 "line 1, column 14: a: duplicate key (also on line 1)",
                                 "line 2, column 7: number '-1e999' is too large (the largest is about 1.8e308)",
                                 "line 2, column 23: syntax error: unexpected '}'; expected a value",
                             }));
}

TEST(JsonReader, ListsTheFirstProblemsAndCountsTheRest)
{
    std::string text = "{\"k\": 0";
    for (int i = 0; i < 15; ++i)
        text += ",\n\"k\": 1e999";
    text += "}";
    const auto read = JsonReader::Read(text);
    ASSERT_EQ(read.Problems.size(), JsonReader::MaxListed + 1);
    EXPECT_EQ(read.Problems[0], "line 2, column 1: k: duplicate key (also on line 1)");
    EXPECT_EQ(read.Problems[1], "line 2, column 6: number '1e999' is too large (the largest is about 1.8e308)");
    EXPECT_EQ(read.Problems.back(), "line 7, column 1: 20 more duplicate keys or numbers out of range from here on");

    // A megabyte of them on one line costs one line of output and no time spent on the rest.
    std::string numbers = "[0";
    for (int i = 0; i < 100'000; ++i)
        numbers += ",1e999";
    const auto many = JsonReader::Read(numbers + "]");
    ASSERT_EQ(many.Problems.size(), JsonReader::MaxListed + 1);
    EXPECT_EQ(many.Problems.back(), "line 1, column 64: 99990 more duplicate keys or numbers out of range from here on");
}

TEST(JsonReader, NestingIsBoundedBeforeTheDocumentGrows)
{
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonReader::Read(nested(JsonReader::MaxDepth)).Document);
    EXPECT_EQ(JsonReader::Read(nested(JsonReader::MaxDepth + 1)).Problems,
              std::vector<std::string>{"line 1, column 257: arrays and objects nested deeper than 256 levels"});
    // Ten million brackets: refused at the limit, without recursing or building anything further.
    const auto deep = JsonReader::Read(std::string(10'000'000, '['));
    EXPECT_EQ(deep.Problems, std::vector<std::string>{"line 1, column 257: arrays and objects nested deeper than 256 levels"});
    EXPECT_TRUE(JsonReader::Read("[\"[[[[\", {\"[\": \"{{{{\"}]").Document) << "brackets in strings do not nest";
}

} // namespace
} // namespace civic::engine
