/*
 * Runs small JSON documents through JsonNode readers and compares both the returned value and the
 * exact lines left in a ContentErrors list. Range checks are table-driven: a RangeCase carries a
 * reader, a value and the expected message, and one parameterised test runs the whole table. The
 * remaining tests cover reads that share state: ids seen so far, the format version at a
 * document's root, and the flag that Take carries from one read to the next.
 */
#include "game/content/JsonNode.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using nlohmann::json;

/// One range read of the field "v" and the line it reports, none when the value passes.
struct RangeCase {
    const char* Name;
    std::function<bool(const JsonNode&)> Read;
    json Value;
    // Holds only the message. The test puts the file name and field path "f.json: v: " in front of
    // it.
    std::optional<std::string> Expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case, for example "positive up to 10.5".
std::ostream& operator<<(std::ostream& out, const RangeCase& c) { return out << c.Name << " " << c.Value.dump(); }

// Wraps a reader that takes no arguments. T is deduced from the member pointer and dropped again,
// because only has_value() is kept, so readers of different number types fit in one table. Readers
// that need bounds go through the lambdas below.
template <class T>
std::function<bool(const JsonNode&)> Reads(std::optional<T> (JsonNode::*read)() const)
{
    return [read](const JsonNode& node) { return (node.*read)().has_value(); };
}

class JsonNodeRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(JsonNodeRanges, ReadsAtTheBoundsAndReportsBeyond)
{
    const RangeCase& c = GetParam();
    // A braced list of pairs whose first item is a string becomes a JSON object, so this is {"v":
    // value} and not an array.
    const json document = {{"v", c.Value}};
    ContentErrors errors;
    const bool read = c.Read(JsonNode(document, "f.json", errors).Field("v"));
    EXPECT_EQ(read, !c.Expected.has_value());
    // The whole list is compared, so a second error line for the same value would fail too. In the
    // passing branch, front() is evaluated only when the expectation fails, which means the list
    // then has a line to show.
    if (c.Expected)
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{"f.json: v: " + *c.Expected});
    else
        EXPECT_TRUE(errors.Empty()) << errors.Lines().front();
}

// These lambdas fix the bounds that the table's messages quote, so a bound and its expected text
// must change together.
const auto AtLeastTwo = [](const JsonNode& node) { return node.AsIntAtLeast(2).has_value(); };
const auto FloatAtLeastOneAndHalf = [](const JsonNode& node) { return node.AsFloatAtLeast(1.5f).has_value(); };
const auto UpToTen = [](const JsonNode& node) { return node.AsPositiveUpTo(10).has_value(); };
const auto Fraction = [](const JsonNode& node) { return node.AsNumberBetween(0, 1).has_value(); };
const auto OneToFour = [](const JsonNode& node) { return node.AsIntBetween(1, 4).has_value(); };

// Values sit on a bound or just past it. 10 passes "positive up to" while 10.5 and 0 fail, so the
// upper end is included and zero is not. A value of the wrong kind gets the kind message instead
// of the range one: 1.5 is not a whole number, and the string "3" is not converted.
INSTANTIATE_TEST_SUITE_P(
    Bounds, JsonNodeRanges,
    testing::Values(RangeCase{"non-negative", Reads(&JsonNode::AsNonNegative), 0, std::nullopt},
                    RangeCase{"non-negative", Reads(&JsonNode::AsNonNegative), -0.5, "must not be negative"},
                    RangeCase{"non-negative float", Reads(&JsonNode::AsNonNegativeFloat), -1, "must not be negative"},
                    RangeCase{"non-negative int", Reads(&JsonNode::AsNonNegativeInt), 0, std::nullopt},
                    RangeCase{"non-negative int", Reads(&JsonNode::AsNonNegativeInt), -1, "must not be negative"},
                    RangeCase{"non-negative int", Reads(&JsonNode::AsNonNegativeInt), 1.5, "expected a whole number, found a number"},
                    RangeCase{"positive float", Reads(&JsonNode::AsPositiveFloat), 0, "must be positive"},
                    RangeCase{"positive float", Reads(&JsonNode::AsPositiveFloat), 1e-3, std::nullopt},
                    RangeCase{"int at least", AtLeastTwo, 2, std::nullopt},
                    RangeCase{"int at least", AtLeastTwo, 1, "must be at least 2"},
                    RangeCase{"float at least", FloatAtLeastOneAndHalf, 1.4, "must be at least 1.5"},
                    RangeCase{"positive up to", UpToTen, 10, std::nullopt},
                    RangeCase{"positive up to", UpToTen, 10.5, "must be above 0 and at most 10"},
                    RangeCase{"positive up to", UpToTen, 0, "must be above 0 and at most 10"},
                    RangeCase{"number between", Fraction, 1, std::nullopt},
                    RangeCase{"number between", Fraction, 1.01, "must be between 0 and 1"},
                    RangeCase{"int between", OneToFour, 5, "must be between 1 and 4"},
                    RangeCase{"int between", OneToFour, "3", "expected a whole number, found a string"}));

TEST(JsonNode, UniqueNamesReportTheFirstPlaceOfARepeat)
{
    const json document = {{"a", "x"}, {"b", "x"}, {"c", ""}};
    ContentErrors errors;
    const JsonNode root(document, "f.json", errors);
    // Shared by the three reads below, since a repeat can only be noticed against names recorded
    // earlier.
    JsonNode::SeenIds seen;
    EXPECT_EQ(root.Field("a").AsUniqueName("thing id", seen), "x");
    EXPECT_EQ(root.Field("b").AsUniqueName("thing id", seen), std::nullopt);
    EXPECT_EQ(root.Field("c").AsUniqueName("thing id", seen), std::nullopt);
    // Lines come in reading order. The repeat is reported at b and points back to a, where 'x' was
    // first taken, while the empty name gets its own message and not a duplicate one.
    EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"f.json: b: duplicate thing id 'x' (also at a)",
                                                        "f.json: c: must not be empty"}));
}

TEST(JsonNode, VersionCheckAcceptsOnlyTheFormatVersion)
{
    ContentErrors errors;
    // The JSON document is a temporary that lives until the end of the full expression, so the
    // check is chained directly onto the node.
    EXPECT_TRUE(JsonNode(json{{"version", JsonNode::FormatVersion}}, "ok.json", errors).CheckVersion());
    EXPECT_FALSE(JsonNode(json{{"version", 2}}, "new.json", errors).CheckVersion());
    EXPECT_FALSE(JsonNode(json{{"version", "1"}}, "text.json", errors).CheckVersion());
    EXPECT_FALSE(JsonNode(json::object(), "none.json", errors).CheckVersion());
    EXPECT_FALSE(JsonNode(json::array(), "list.json", errors).ExpectContentRoot());
    // The texts spell out version 1 and the second document uses 2, so raising FormatVersion means
    // updating both. The accepted document adds no line, and the array root yields just the one
    // about its kind.
    EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"new.json: version: unsupported version 2 (this game reads version 1)",
                                                        "text.json: version: expected a whole number, found a string",
                                                        "none.json: version: missing (every content file starts with \"version\": 1)",
                                                        "list.json: expected an object, found an array"}));
}

TEST(JsonNode, TakeFillsOnlyFromASuccessfulRead)
{
    int out = 7;
    bool ok = true;
    // An empty optional leaves the target at 7 and clears the flag. The later success writes 3 but
    // does not set the flag again, so one flag can sum up a whole run of reads.
    Take(std::optional<int>(), out, ok);
    EXPECT_EQ(out, 7);
    EXPECT_FALSE(ok);
    Take(std::optional<int>(3), out, ok);
    EXPECT_EQ(out, 3);
    EXPECT_FALSE(ok) << "a later success does not undo an earlier failure";
    float converted = 0;
    // Converts the double to the target's type and takes no flag. 0.25 is exact in binary, so
    // nothing is lost in the float.
    TakeAs(std::optional<double>(0.25), converted);
    EXPECT_FLOAT_EQ(converted, 0.25f);
}

} // namespace
} // namespace civic::game
