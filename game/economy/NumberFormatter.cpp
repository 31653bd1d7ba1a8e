#include "game/economy/NumberFormatter.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "game/economy/MathUtil.hpp"

namespace civic::game {

namespace {

constexpr int SignificantDigits = 15;
constexpr int Decimals = 2;
constexpr std::string_view Infinity = "\u221E";

// The decimal digits of a finite value without sign, point or trailing exponent: value = 0.d1d2… × 10^(Exponent + 1).
struct DecimalDigits {
    char Digits[20];
    int Count = 0;
    int Exponent = 0;
};

// precision < 0 asks for the shortest digits that read back as the same double.
DecimalDigits ToDecimalDigits(double value, int precision)
{
    char text[40];
    const auto written = precision < 0
        ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific)
        : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision);
    const std::string_view scientific(text, static_cast<std::size_t>(written.ptr - text));
    const auto ePos = scientific.find('e');

    DecimalDigits result;
    for (std::size_t i = 0; i < ePos; ++i)
        if (scientific[i] >= '0' && scientific[i] <= '9')
            result.Digits[result.Count++] = scientific[i];

    std::string_view exponentText = scientific.substr(ePos + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), result.Exponent);
    return result;
}

// Writes a finite, non-negative value the way the "0.##" pattern does: the binary value is first taken
// to 15 significant digits (ties to even), and that decimal text is then rounded half away from zero to
// two decimals. Rounding the text rather than the binary value is what makes 1.005 (stored as
// 1.00499999…) read 1.01.
void AppendTwoDecimals(std::string& out, double value)
{
    const auto decimal = ToDecimalDigits(value, SignificantDigits - 1);

    // Digits kept: the integer part and two decimals. The 15-digit text holds only zeros beyond its end.
    const int keep = decimal.Exponent + 1 + Decimals;
    if (keep < 0) {
        out += '0';
        return;
    }
    std::string kept;
    kept.reserve(static_cast<std::size_t>(keep) + Decimals + 2);
    for (int i = 0; i < keep; ++i)
        kept += i < decimal.Count ? decimal.Digits[i] : '0';

    const char next = keep < decimal.Count ? decimal.Digits[keep] : '0';
    if (next >= '5') {
        auto i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i > 0)
            ++kept[i - 1];
        else
            kept.insert(kept.begin(), '1');
    }

    // At least one integer digit in front of the two decimals.
    if (kept.size() < Decimals + 1)
        kept.insert(kept.begin(), Decimals + 1 - kept.size(), '0');

    const auto integerLength = kept.size() - Decimals;
    out.append(kept, 0, integerLength);
    auto fractionLength = static_cast<std::size_t>(Decimals);
    while (fractionLength > 0 && kept[integerLength + fractionLength - 1] == '0')
        --fractionLength;
    if (fractionLength > 0) {
        out += '.';
        out.append(kept, integerLength, fractionLength);
    }
}

// A whole, finite number written out in full. Past 2^53 the shortest round-trip digits are padded with
// zeros, so -1e30 reads "-1000…0" and not the binary noise of its exact expansion.
std::string WholeNumberText(double whole)
{
    if (whole == 0.0)
        return "0"; // never "-0"
    std::string result;
    if (whole < 0)
        result += '-';
    const auto decimal = ToDecimalDigits(std::fabs(whole), -1);
    const int integerDigits = decimal.Exponent + 1; // a whole nonzero value has at least one
    for (int i = 0; i < integerDigits; ++i)
        result += i < decimal.Count ? decimal.Digits[i] : '0';
    return result;
}

constexpr double ScientificFrom = 1e6;

// "1.23e9": the mantissa rounded to two decimals the way the abbreviated amounts are, moved up a power
// when the rounding reaches 10 (9.996e9 → "1e10").
std::string ScientificText(double value)
{
    int exponent = static_cast<int>(std::floor(std::log10(value)));
    std::string mantissa;
    AppendTwoDecimals(mantissa, value / std::pow(10.0, exponent));
    if (mantissa.starts_with("10")) {
        ++exponent;
        mantissa.clear();
        AppendTwoDecimals(mantissa, value / std::pow(10.0, exponent));
    } else if (mantissa.starts_with("0")) {
        --exponent;
        mantissa.clear();
        AppendTwoDecimals(mantissa, value / std::pow(10.0, exponent));
    }
    return mantissa + "e" + std::to_string(exponent);
}

} // namespace

std::string NumberFormatter::StringFormat(double number)
{
    return StringFormat(number, DevicePreferences::Notation());
}

std::string NumberFormatter::StringFormat(double number, NumberNotation notation)
{
    if (std::isnan(number))
        return "0";
    if (std::isinf(number))
    {
        std::string text = number > 0 ? "" : "-";
        text += Infinity;
        return text;
    }

    const double rounded = RoundHalfToEven(number);
    if (notation == NumberNotation::Scientific && rounded >= ScientificFrom)
        return ScientificText(rounded);
    for (const auto& suffix : Suffixes) {
        if (rounded >= suffix.Value) {
            std::string result;
            AppendTwoDecimals(result, rounded / suffix.Value);
            result += suffix.Text;
            return result;
        }
    }
    return WholeNumberText(rounded);
}

std::string NumberFormatter::StringFormat(int number)
{
    return StringFormat(static_cast<double>(number));
}

} // namespace civic::game
