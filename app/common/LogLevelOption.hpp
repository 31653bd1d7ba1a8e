#pragma once

#include "engine/Log.hpp"

#include <optional>

namespace CLI {
class App;
}

namespace civic::app {

/// The `--log-level info|warning|error` option of both executables: the lowest level of the log
/// lines written to the console. Each executable picks its own default for when it is not given.
class LogLevelOption {
public:
    /// Adds the option to `cli`; after parsing, `level` holds the given level, or nothing.
    static void Add(CLI::App& cli, std::optional<engine::LogLevel>& level);
    /// Sets the console's level to `level`, or to `fallback` when none was given.
    static void Apply(const std::optional<engine::LogLevel>& level, engine::LogLevel fallback);
};

} // namespace civic::app
