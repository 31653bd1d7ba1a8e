#include "engine/JsonText.hpp"

#include <gtest/gtest.h>

namespace civic::engine {
namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, NestingIsAcceptedUpToTheLimitAndRefusedBeyond)
{
    std::string error;
    EXPECT_TRUE(JsonText::Parse(Nested(JsonText::MaxDepth), error)) << error;

    EXPECT_FALSE(JsonText::Parse(Nested(JsonText::MaxDepth + 1), error));
    EXPECT_EQ(error, "line 1, column 257: arrays and objects nested deeper than 256 levels");

    // Objects count as much as arrays; brackets inside strings do not count at all.
    std::string objects;
    for (int i = 0; i < JsonText::MaxDepth + 1; ++i)
        objects += "{\"a\":";
    EXPECT_FALSE(JsonText::Parse("{\"text\": \"\\n[\"}\n" + objects, error));
    EXPECT_EQ(error.rfind("line 2, column 1281:", 0), 0u) << error;
    EXPECT_FALSE(JsonText::FindTooDeep("[\"[[[[\", \"\\\"[[[[\"]", 2));
}

TEST(JsonText, AHugeRunOfBracketsIsRefusedWithoutBuildingIt)
{
    // The parser would build every level before finding the end missing; the depth check stops at the 257th.
    const std::string brackets(10'000'000, '[');
    EXPECT_EQ(JsonText::FindTooDeep(brackets), std::size_t(JsonText::MaxDepth));
    std::string error;
    EXPECT_FALSE(JsonText::Parse(brackets, error));
    EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
}

TEST(JsonText, SyntaxErrorsSayWhere)
{
    std::string error;
    EXPECT_FALSE(JsonText::Parse("{\"version\": 1,\n  oops}", error));
    EXPECT_EQ(error.rfind("line 2, column 3:", 0), 0u) << error;
    EXPECT_EQ(JsonText::Parse("{\"a\": [1, 2]}", error).value()["a"][1], 2);
}

} // namespace
} // namespace civic::engine
