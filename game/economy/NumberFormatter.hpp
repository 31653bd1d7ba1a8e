#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/save/DevicePreferences.hpp"

namespace civic::game {

/// The short amount text shown on screen: 1.5k, 12m, 3.07b.
///
/// The decimal separator is always ".", whatever the device's language: a deliberate choice so that
/// amounts read the same on every phone and in every screenshot and test.
class NumberFormatter {
public:
    struct Suffix {
        double Value;
        std::string_view Text;
    };

    /// Largest first; the first row not above the rounded amount wins.
    static constexpr std::array<Suffix, 9> Suffixes{{
        {1e27, "y"},
        {1e24, "z"},
        {1e21, "e"},
        {1e18, "p"},
        {1e15, "q"},
        {1e12, "t"},
        {1e9, "b"},
        {1e6, "m"},
        {1e3, "k"},
    }};

    /// Rounds to a whole number (ties to even), then abbreviates with at most two decimals, trailing
    /// zeros dropped. Amounts below 1000, and every negative amount, are written out in full.
    /// Beyond 1e27 the "y" suffix keeps applying (1e30 → "1000y"). +∞ gives "∞", −∞ gives "-∞",
    /// and NaN gives "0" so that a broken amount never shows up as text on screen.
    ///
    /// These two write in the player's chosen notation (`DevicePreferences::Notation`).
    static std::string StringFormat(double number);
    static std::string StringFormat(int number);
    /// With `NumberNotation::Scientific`, amounts from a million up read as a mantissa with at most two
    /// decimals and a power of ten ("1.23e9", "1e6"); the rest as abbreviated.
    static std::string StringFormat(double number, NumberNotation notation);
};

} // namespace civic::game
