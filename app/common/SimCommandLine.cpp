#include "app/common/SimCommandLine.hpp"

#include "app/common/CommandLineChecks.hpp"
#include "app/common/LogLevelOption.hpp"
#include "app/common/SimHtmlReport.hpp"
#include "app/common/SimReport.hpp"
#include "app/common/Simulator.hpp"
#include "engine/DataFolderLock.hpp"
#include "engine/Log.hpp"
#include "game/content/ContentLoader.hpp"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace civic::app {
namespace {

namespace fs = std::filesystem;

constexpr double MaxHours = 24 * 365;
constexpr float MinStep = 1.0f / 1000.0f;
constexpr float MaxStep = 1.0f;

struct CommandLine {
    double Hours = 1;
    float Step = 1.0f / 30.0f;
    std::uint64_t Seed = 1;
    SimStrategy Strategy = SimStrategy::Greedy;
    fs::path DataFolder;
    fs::path ContentFolder = CIVIC_CONTENT_DIR;
    fs::path ReportFolder;
    double SessionMinutes = 0;
    double AwayMinutes = 60;
    std::optional<engine::LogLevel> LogLevel;
};

/// A fresh folder under the system's temporary folder, removed with everything in it when the object
/// goes.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::random_device device;
        for (int attempt = 0; attempt < 100 && _path.empty(); ++attempt) {
            fs::path candidate = fs::temp_directory_path() / fmt::format("civic-sim-{:08x}{:08x}", device(), device());
            std::error_code error;
            if (fs::create_directory(candidate, error))
                _path = std::move(candidate);
        }
        if (_path.empty())
            throw std::runtime_error("cannot create a temporary data folder");
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        fs::remove_all(_path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

int Simulate(const CommandLine& line)
{
    auto loaded = game::ContentLoader::LoadFolder(line.ContentFolder);
    if (!loaded.Succeeded()) {
        fmt::print(stderr, "error: the content in {} is invalid:\n", line.ContentFolder.string());
        for (const auto& problem : loaded.Errors)
            fmt::print(stderr, "{}\n", problem);
        return SimCommandLine::ExitInvalidContent;
    }
    auto content = std::make_shared<const game::ContentDatabase>(std::move(*loaded.Database));

    std::optional<TemporaryFolder> temporary;
    std::unique_ptr<engine::DataFolderLock> lock;
    SimulatorOptions options;
    options.Hours = line.Hours;
    options.Step = line.Step;
    options.Seed = line.Seed;
    options.Strategy = line.Strategy;
    options.SessionMinutes = line.SessionMinutes;
    options.AwayMinutes = line.AwayMinutes;
    if (line.DataFolder.empty()) {
        temporary.emplace();
        options.DataFolder = temporary->Path();
    } else {
        // A game or another simulator on the same save would write over it key by key.
        std::string refusal;
        std::string warning;
        lock = engine::DataFolderLock::Acquire(line.DataFolder, refusal, warning);
        if (!lock) {
            fmt::print(stderr, "error: {}\n", refusal);
            return SimCommandLine::ExitRuntimeError;
        }
        if (!warning.empty())
            engine::Log::Warning(warning);
        options.DataFolder = line.DataFolder;
    }

    const SimResult result = Simulator(options, content).Run();
    fmt::print("{}", SimReport::Summary(result));

    if (!line.ReportFolder.empty()) {
        std::string error;
        if (!SimReport::Write(line.ReportFolder, result, &error)) {
            fmt::print(stderr, "error: cannot write the report to {}: {}\n", line.ReportFolder.string(), error);
            return SimCommandLine::ExitRuntimeError;
        }
        fmt::print("Report: {}, {}, {} and {} in {}\n", SimReport::TimelineFile, SimReport::NewThingsFile, SimReport::ChartFile,
                   SimHtmlReport::PageFile,
                   line.ReportFolder.string());
    }
    return SimCommandLine::ExitOk;
}

} // namespace

int SimCommandLine::Run(int argc, char** argv)
{
    CommandLine line;
    CLI::App cli{"Civic Idle simulator: the gameplay scene headless at a fixed step, played by a bot.", "civic-sim"};
    cli.add_option("--hours", line.Hours, "Simulated hours to run")
        ->type_name("H")
        ->check(CommandLineChecks::FiniteRange(0, MaxHours))
        ->capture_default_str();
    cli.add_option("--dt", line.Step, "Fixed step of every frame, in seconds")
        ->type_name("S")
        ->check(CommandLineChecks::FiniteRange(MinStep, MaxStep))
        ->capture_default_str();
    cli.add_option("--seed", line.Seed, "Seed of the run's random generator")
        ->type_name("N")
        ->check(CommandLineChecks::Seed())
        ->capture_default_str();
    std::string strategy(ToString(line.Strategy));
    cli.add_option("--strategy", strategy, "How the bot plays")
        ->type_name("NAME")
        ->check(CLI::IsMember({std::string(ToString(SimStrategy::Idle)), std::string(ToString(SimStrategy::Greedy))}))
        ->capture_default_str();
    cli.add_option("--data-dir", line.DataFolder, "Folder for the save (default: a temporary one, removed at exit)")
        ->type_name("DIR");
    cli.add_option("--content", line.ContentFolder, "Design and scene data folder")
        ->type_name("DIR")
        ->capture_default_str();
    cli.add_option("--sessions", line.SessionMinutes,
                   "Play in sessions of this many minutes with a break after each (0: no breaks)")
        ->type_name("MIN")
        ->check(CommandLineChecks::FiniteRange(0, MaxHours * 60))
        ->capture_default_str();
    cli.add_option("--away", line.AwayMinutes, "Wall-clock minutes of every break between sessions")
        ->type_name("MIN")
        ->check(CommandLineChecks::FiniteRange(0, MaxHours * 60))
        ->capture_default_str();
    cli.add_option("--report", line.ReportFolder, "Write timeline.csv, progress.svg and index.html into DIR")->type_name("DIR");
    LogLevelOption::Add(cli, line.LogLevel);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? ExitOk : ExitRuntimeError;
    }
    line.Strategy = strategy == ToString(SimStrategy::Idle) ? SimStrategy::Idle : SimStrategy::Greedy;
    LogLevelOption::Apply(line.LogLevel, engine::LogLevel::Info);

    try {
        return Simulate(line);
    } catch (const std::exception& e) {
        fmt::print(stderr, "error: {}\n", e.what());
        return ExitRuntimeError;
    }
}

} // namespace civic::app
