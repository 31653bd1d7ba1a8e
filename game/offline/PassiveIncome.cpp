/*
 * Turns the saved login time into a capped record of the time away. Start and a resume read the
 * saved time and measure it against the clock, while the other notices only write it. The order in
 * Start matters: saving before measuring would make the time away almost zero.
 */
#include "game/offline/PassiveIncome.hpp"

#include "engine/Clock.hpp"
#include "engine/Log.hpp"
#include "game/save/SaveManager.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace civic::game {

std::string PassiveIncome::SpanText(OfflineEarnings::Span span)
{
    double seconds = span.count();
    const char* sign = "";
    if (seconds < 0) {
        sign = "-";
        seconds = -seconds;
    }
    // For example, 90061.5 seconds are cut to 90061: 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute
    // and 1 second, written "1.01:01:01".
    const auto whole = static_cast<std::int64_t>(std::floor(seconds));
    const std::int64_t days = whole / 86400;
    const std::int64_t hours = whole / 3600 % 24;
    const std::int64_t minutes = whole / 60 % 60;
    const std::int64_t rest = whole % 60;
    if (days > 0)
        return fmt::format("{}{}.{:02}:{:02}:{:02}", sign, days, hours, minutes, rest);
    return fmt::format("{}{:02}:{:02}:{:02}", sign, hours, minutes, rest);
}

void PassiveIncome::CalculateOfflineEarnings(std::optional<TimePoint> last)
{
    if (!last)
        return;
    // Saturated: a stored date centuries away would overflow the subtraction; it counts as the cap.
    OfflineEarnings::Span away = engine::Clock::Elapsed(*last, engine::Clock::UtcNow());
    engine::Log::Info(fmt::format("Time Since Last Login: {}", SpanText(away)));

    // A clock set back makes the time away negative; it earns nothing and must not count as a
    // (negative) span anywhere later.
    if (away.count() < 0)
        away = OfflineEarnings::Span(0);
    const OfflineEarnings::Span cap = std::chrono::minutes(MaxOfflineTime);
    if (away > cap)
        away = cap;

    // Strictly more than the minimum, so exactly 180 seconds sets no offer. Four hours away have
    // been cut to 10800 seconds by now and give 180 total minutes.
    _offlineEarnings.ShouldBeShown = away.count() > MinimumAwaySeconds;
    _offlineEarnings.TimeSinceLastLogin = away;
    _offlineEarnings.TotalMinutes = static_cast<float>(away.count() / 60);
}

void PassiveIncome::Start()
{
    // Cleared first because the calculation leaves the record untouched when no login time is
    // saved.
    _offlineEarnings.ShouldBeShown = false;
    CalculateOfflineEarnings(SaveManager::GetLastLoginTime());
    SaveManager::SaveLastLoginTime();
}

void PassiveIncome::OnApplicationPause(bool paused)
{
    if (paused)
        SaveManager::SaveLastLoginTime();
    else
        CalculateOfflineEarnings(SaveManager::GetLastLoginTime());
}

void PassiveIncome::OnApplicationFocus(bool focused)
{
    // Regaining focus measures nothing; only Start and a resume from pause do.
    if (!focused)
        SaveManager::SaveLastLoginTime();
}

void PassiveIncome::OnApplicationQuit()
{
    SaveManager::SaveLastLoginTime();
    Singleton::OnApplicationQuit();
}

} // namespace civic::game
