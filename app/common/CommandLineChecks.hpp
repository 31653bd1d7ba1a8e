#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace civic::app {

/// Checks shared by the command lines of the game and the simulator.
class CommandLineChecks {
public:
    CommandLineChecks() = delete;

    /// A number from `min` to `max`. Unlike CLI::Range it refuses NaN, which passes every comparison by
    /// failing it, and the infinities.
    static CLI::Validator FiniteRange(double min, double max);
    /// A seed: a whole decimal number from 0 to 2^64 - 1. A larger number is refused instead of silently
    /// becoming the largest one, a negative one instead of wrapping round.
    static CLI::Validator Seed();
};

} // namespace civic::app
