#include "app/common/CommandLineChecks.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace civic::app {

CLI::Validator CommandLineChecks::FiniteRange(double min, double max)
{
    return CLI::Validator(
        [min, max](std::string& input) -> std::string {
            double value = 0;
            const char* end = input.data() + input.size();
            auto [stop, error] = std::from_chars(input.data(), end, value);
            if (error != std::errc() || stop != end || !std::isfinite(value))
                return fmt::format("{} is not a number", input);
            if (value < min || value > max)
                return fmt::format("{} is not in the range {} to {}", input, min, max);
            return {};
        },
        fmt::format("NUMBER in [{} - {}]", min, max));
}

CLI::Validator CommandLineChecks::Seed()
{
    return CLI::Validator(
        [](std::string& input) -> std::string {
            std::uint64_t value = 0;
            const char* end = input.data() + input.size();
            auto [stop, error] = std::from_chars(input.data(), end, value);
            if (error == std::errc::result_out_of_range)
                return fmt::format("{} is larger than the largest seed, {}", input, UINT64_MAX);
            if (input.empty() || input[0] == '+' || error != std::errc() || stop != end)
                return fmt::format("{} is not a whole number from 0 to {}", input, UINT64_MAX);
            return {};
        },
        "0 to 2^64-1");
}

} // namespace civic::app
