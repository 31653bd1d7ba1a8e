/*
 * Moves the player's running totals between a plain struct and the settings store. Amounts travel
 * as decimal text and counts as ints. Loading passes through helpers that replace an unusable
 * value with 0, so a freshly loaded struct holds no negative or non-finite number. Job counts have
 * one key per fraction and are filled in by the `Load` template after the fixed totals, while
 * saving walks whatever fractions the map holds.
 */
#include "game/save/PlayStatistics.hpp"

#include "engine/Log.hpp"
#include "engine/Settings.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace civic::game {
namespace {

using engine::Settings;

// Without a precision `to_chars` writes the shortest text that parses back to the same double.
// That takes at most 24 characters, so the buffer suffices and the error code needs no check.
std::string DoubleText(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// A finite amount not below 0, else 0 with a warning naming the key.
double ReadAmount(std::string_view key)
{
    if (!Settings::HasKey(key))
        return 0;
    const std::string text = Settings::GetString(key, "0");
    double value = 0;
    // `from_chars` stops at the first character it can't use, so the end check is what refuses
    // "12abc". It does parse "inf" and "nan", which is why finiteness is tested as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= 0)
        return value;
    engine::Log::Warning(fmt::format("PlayStatistics: stored value of '{}' is not an amount: '{}'; using 0", key, text));
    return 0;
}

// A negative or non-finite amount is skipped silently, leaving the previously stored one in place.
void WriteAmount(std::string_view key, double value)
{
    if (std::isfinite(value) && value >= 0)
        Settings::SetString(key, DoubleText(value));
}

int ReadCount(std::string_view key)
{
    const int stored = Settings::GetInt(key, 0);
    if (stored >= 0)
        return stored;
    engine::Log::Warning(fmt::format("PlayStatistics: stored value of '{}' is {}, below 0; using 0", key, stored));
    return 0;
}

} // namespace

std::string PlayStatistics::JobsKey(std::string_view fraction) { return fmt::format("{}_{}", JobsDoneKey, fraction); }

PlayStatistics PlayStatistics::LoadTotals()
{
    PlayStatistics stats;
    stats.TimePlayedSeconds = ReadAmount(TimePlayedKey);
    stats.CashEarned = ReadAmount(CashEarnedKey);
    stats.BestIncomePerMinute = ReadAmount(BestIncomePerMinuteKey);
    stats.EventsWon = ReadCount(EventsWonKey);
    stats.StarsEarned = ReadAmount(StarsEarnedKey);
    stats.StarsSpent = ReadAmount(StarsSpentKey);
    stats.GemsEarned = ReadAmount(GemsEarnedKey);
    stats.GemsSpent = ReadAmount(GemsSpentKey);
    return stats;
}

int PlayStatistics::LoadJobs(std::string_view fraction) { return ReadCount(JobsKey(fraction)); }

void PlayStatistics::Save() const
{
    WriteAmount(TimePlayedKey, TimePlayedSeconds);
    WriteAmount(CashEarnedKey, CashEarned);
    WriteAmount(BestIncomePerMinuteKey, BestIncomePerMinute);
    Settings::SetInt(EventsWonKey, EventsWon);
    WriteAmount(StarsEarnedKey, StarsEarned);
    WriteAmount(StarsSpentKey, StarsSpent);
    WriteAmount(GemsEarnedKey, GemsEarned);
    WriteAmount(GemsSpentKey, GemsSpent);
    for (const auto& [fraction, count] : JobsDone)
        Settings::SetInt(JobsKey(fraction), count);
}

// A fraction missing from the map is written as 0, replacing any count already stored for it.
void PlayStatistics::SaveJobs(std::string_view fraction) const { Settings::SetInt(JobsKey(fraction), Jobs(fraction)); }

int PlayStatistics::Jobs(std::string_view fraction) const
{
    auto found = JobsDone.find(fraction);
    return found == JobsDone.end() ? 0 : found->second;
}

} // namespace civic::game
