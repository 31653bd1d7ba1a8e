#pragma once

#include "app/common/SimBot.hpp"
#include "app/common/SimResult.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace civic::game {
struct ContentDatabase;
}

namespace civic::app {

struct SimulatorOptions {
    double Hours = 8;
    /// Fixed step of every frame, seconds.
    float Step = 1.0f / 30.0f;
    std::uint64_t Seed = 1;
    SimStrategy Strategy = SimStrategy::Greedy;
    /// Where the run keeps its save; must exist. A folder with a save continues it.
    std::filesystem::path DataFolder;
    /// A player who plays in sessions: after every `SessionMinutes` of play the game goes to the
    /// background for `AwayMinutes` of wall-clock time (no frames run) and comes back, so the
    /// offline earnings are offered on return. 0 plays without a break.
    double SessionMinutes = 0;
    double AwayMinutes = 0;
};

/// The gameplay scene run headless at a fixed step and played by a SimBot. The wall clock the game
/// reads is set to `StartTime` (or, continuing a save, to the saved last login time) and moves with
/// every frame, so offline-time logic sees simulated time. The run loads the gameplay scene directly:
/// the boot scene, which only waits for the ads service, is left out.
///
/// With the same content, seed, step, strategy and starting save, every figure of the result except
/// the wall-clock ones is the same on every run.
class Simulator {
public:
    /// 2026-01-01 00:00:00 UTC: the start of the wall clock for a new save.
    static constexpr std::chrono::sys_seconds StartTime{std::chrono::seconds(1767225600)};

    Simulator(SimulatorOptions options, std::shared_ptr<const game::ContentDatabase> content);

    SimResult Run();

private:
    SimulatorOptions _options;
    std::shared_ptr<const game::ContentDatabase> _content;
};

} // namespace civic::app
