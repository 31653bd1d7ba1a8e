#include "app/common/LogLevelOption.hpp"

#include <CLI/CLI.hpp>

#include <map>
#include <string>

namespace civic::app {

void LogLevelOption::Add(CLI::App& cli, std::optional<engine::LogLevel>& level)
{
    static const std::map<std::string, engine::LogLevel> levels{
        {std::string(engine::ToString(engine::LogLevel::Info)), engine::LogLevel::Info},
        {std::string(engine::ToString(engine::LogLevel::Warning)), engine::LogLevel::Warning},
        {std::string(engine::ToString(engine::LogLevel::Error)), engine::LogLevel::Error},
    };
    cli.add_option_function<std::string>(
           "--log-level", [&level](const std::string& name) { level = levels.at(CLI::detail::to_lower(name)); },
           "Lowest level of the log lines shown: info, warning or error")
        ->type_name("LEVEL")
        ->check(CLI::IsMember(levels, CLI::ignore_case));
}

void LogLevelOption::Apply(const std::optional<engine::LogLevel>& level, engine::LogLevel fallback)
{
    engine::Log::SetConsoleLevel(level.value_or(fallback));
}

} // namespace civic::app
