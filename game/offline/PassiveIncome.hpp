#pragma once

#include "game/offline/OfflineEarnings.hpp"
#include "kit/Singleton.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace civic::game {

/// Measures how long the player was away, from the last login time in the save store, and keeps the
/// result for the welcome-back menu. The time is saved at start, on pause, on focus loss and on quit;
/// a resume measures again without saving.
///
/// Its start step and its resume notice run ahead of the gameplay manager's and of every ordinary
/// component's (see ExecutionOrder), so the start sequence and the menu always read this launch's or
/// this resume's record, never the previous one.
class PassiveIncome : public kit::Singleton<PassiveIncome> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Minutes of the cap on the time away.
    static constexpr int MaxOfflineTime = 180;
    /// A shorter time away offers nothing.
    static constexpr double MinimumAwaySeconds = 180;
    /// One step ahead of the other single instances (the gameplay manager among them).
    static constexpr int PassiveIncomeExecutionOrder = DefaultExecutionOrder - 1;

    int ExecutionOrder() const override { return PassiveIncomeExecutionOrder; }

    const game::OfflineEarnings& OfflineEarnings() const { return _offlineEarnings; }

    /// Measures the time from `last` to the host clock's now. Nothing happens without a time. A time
    /// in the future (the device clock was set back) counts as no time away: no offer, and the record
    /// holds nothing that a later measure could pick up.
    void CalculateOfflineEarnings(std::optional<TimePoint> last);

    /// "[-][d.]hh:mm:ss", the log's form of a time span.
    static std::string SpanText(OfflineEarnings::Span span);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    game::OfflineEarnings _offlineEarnings;
};

} // namespace civic::game
