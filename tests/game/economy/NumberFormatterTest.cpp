#include "game/economy/NumberFormatter.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace civic::game {
namespace {

struct FormatCase {
    double Number;
    std::string Expected;
};

TEST(NumberFormatter, AbbreviatesWithAtMostTwoDecimals)
{
    const std::vector<FormatCase> cases = {
        // whole-number rounding first, ties to even
        {0, "0"},
        {0.4, "0"},
        {2.5, "2"},
        {3.5, "4"},
        {999, "999"},
        {999.4, "999"},
        {999.5, "1k"},
        // suffix rows
        {1000, "1k"},
        {1500, "1.5k"},
        {1100, "1.1k"},
        {1050, "1.05k"},
        {1234, "1.23k"},
        {12e6, "12m"},
        {1e6, "1m"},
        {1.5e9, "1.5b"},
        {3.07e9, "3.07b"},
        {1e12, "1t"},
        {1e15, "1q"},
        {1e18, "1p"},
        {1e21, "1e"},
        {1e24, "1z"},
        {1e27, "1y"},
        {1.2345e27, "1.23y"},
        // the suffix is chosen before the quotient is rounded
        {999999, "1000k"},
        {999995000, "1000m"},
        {9995, "10k"},
        {99995, "100k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(NumberFormatter::StringFormat(c.Number), c.Expected);
    }
}

// The quotient is taken to 15 significant digits before the half-away rounding, so a decimal tie that
// binary cannot hold exactly (1.005 is 1.00499999…) still rounds up.
TEST(NumberFormatter, RoundsTheFifteenDigitDecimalTextHalfAwayFromZero)
{
    const std::vector<FormatCase> cases = {
        {1005, "1.01k"},
        {1015, "1.02k"},
        {1025, "1.03k"},
        {1004, "1k"},
        {1994999, "1.99m"},
        {1995000, "2m"},
        {4.445e12, "4.45t"},
        {2.675e9, "2.68b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(NumberFormatter::StringFormat(c.Number), c.Expected);
    }
}

TEST(NumberFormatter, NegativeAmountsAreNeverAbbreviated)
{
    const std::vector<FormatCase> cases = {
        {-5000, "-5000"},
        {-2.5, "-2"},
        {-999.5, "-1000"},
        {-1e6, "-1000000"},
        {-1e30, "-1" + std::string(30, '0')},
        // negative zero and what rounds to it
        {-0.0, "0"},
        {-0.4, "0"},
        {-0.5, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(NumberFormatter::StringFormat(c.Number), c.Expected);
    }
}

TEST(NumberFormatter, ExtremeValuesStayReadable)
{
    const std::vector<FormatCase> cases = {
        {1e30, "1000y"},
        {1.5e30, "1500y"},
        {1e300, "1" + std::string(273, '0') + "y"},
        {std::numeric_limits<double>::max(), "179769313486232" + std::string(267, '0') + "y"},
        {std::numeric_limits<double>::denorm_min(), "0"},
        {std::numeric_limits<double>::infinity(), "\u221E"},
        {-std::numeric_limits<double>::infinity(), "-\u221E"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(NumberFormatter::StringFormat(c.Number), c.Expected);
    }
}

TEST(NumberFormatter, IntFormIsTheDoubleForm)
{
    struct Case {
        int Number;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {999, "999"},
        {1005, "1.01k"},
        {-5000, "-5000"},
        {INT_MAX, "2.15b"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(NumberFormatter::StringFormat(c.Number), c.Expected);
        EXPECT_EQ(NumberFormatter::StringFormat(c.Number), NumberFormatter::StringFormat(static_cast<double>(c.Number)));
    }
}

} // namespace
} // namespace civic::game

namespace civic::game {
namespace {

TEST(NumberFormatter, ScientificNotationFromAMillionUp)
{
    struct Case {
        double Number;
        const char* Expected;
    };
    const Case cases[] = {
        {999000, "999k"},         // below a million: as abbreviated
        {1e6, "1e6"},
        {1234567, "1.23e6"},
        {1.23e9, "1.23e9"},
        {9.996e9, "1e10"},       // rounding the mantissa up to 10 moves the power
        {1.005e12, "1.01e12"},
        {1e30, "1e30"},
        {-5e9, "-5000000000"},   // negative amounts are written out, as abbreviated
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormatter::StringFormat(c.Number, NumberNotation::Scientific), c.Expected) << c.Number;
    // The player's notation is the abbreviated one until chosen otherwise.
    EXPECT_EQ(NumberFormatter::StringFormat(1.23e9), "1.23b");
}

} // namespace
} // namespace civic::game
