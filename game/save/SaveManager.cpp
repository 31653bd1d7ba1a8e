/*
 * Turns typed progress values into keyed entries of the settings store and back. Setters write
 * straight through without a range check, except that non-finite doubles are dropped. The ranges
 * are enforced on reading, by `ReadInt` and `ReadDouble`, and a corrected value is not written
 * back, so a bad entry warns again on the next read until its setter replaces it. Entries that
 * belong to one object get their key from `ObjectKey`, which setter and getter must both use with
 * the same prefix.
 */
#include "game/save/SaveManager.hpp"

#include "engine/StringUtil.hpp"

#include "engine/Clock.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Log.hpp"
#include "engine/Settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace civic::game {
namespace {

using engine::Settings;
using TimePoint = std::chrono::system_clock::time_point;

// For example "StationLevel" and the identifier "ab12" give "StationLevel_ab12". Existing saves
// hold keys of this form, so changing it would make their entries unreachable.
std::string ObjectKey(std::string_view key, std::string_view id)
{
    std::string result;
    result.reserve(key.size() + 1 + id.size());
    result.append(key).append("_").append(id);
    return result;
}

// Any int other than 1, such as 2 or -1, reads as false without a warning. `defaultValue` decides
// what an absent key means.
bool ReadFlag(std::string_view key, int defaultValue = 0) { return Settings::GetInt(key, defaultValue) == 1; }

constexpr int NoLimit = std::numeric_limits<int>::max();

/// The stored int under `key` (`defaultValue` when absent) within [min, max]; a value outside is clamped
/// into the range and named in a warning.
int ReadInt(std::string_view key, int defaultValue, int min, int max = NoLimit)
{
    // `std::clamp` is undefined when the maximum is below the minimum. A caller passing a
    // `maxLevel` of 0 against a minimum of 1 gets the range 1 to 1, and so the value 1.
    max = std::max(min, max);
    const int stored = Settings::GetInt(key, defaultValue);
    const int value = std::clamp(stored, min, max);
    if (value != stored)
        engine::Log::Warning(fmt::format("SaveManager: stored value of '{}' is {}, outside {} to {}; using {}", key,
                                         stored, min, max, value));
    return value;
}

using engine::Trim;

/// Shortest text that reads back as exactly the same double; "." as separator whatever the locale.
std::string DoubleText(double value)
{
    // The longest shortest-form double is 24 characters, so the conversion can't run out of room.
    // Infinities and NaN come out as "inf" and "nan", which the warning in `WriteDouble` prints.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// Any plain decimal or exponent form ("3", "-0.5", ".5", "1e+30", "1E30", "+2"); nothing else, and no
/// infinities or NaN, which no wallet can hold.
std::optional<double> ParseDouble(std::string_view text)
{
    text = Trim(text);
    // `from_chars` takes a minus sign but no plus, so one plus is removed by hand. The check after
    // it stops "+-2" from being read as -2.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('+') || text.starts_with('-'))
            return std::nullopt;
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses trailing characters, as in "3abc". A number too large for a double,
    // such as "1e999", is reported through the error code.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void WriteDouble(std::string_view key, double amount)
{
    if (!std::isfinite(amount)) {
        engine::Log::Warning(
            fmt::format("SaveManager: not saving '{}': {} is not a finite number", key, DoubleText(amount)));
        return;
    }
    Settings::SetString(key, DoubleText(amount));
}

// Damage and a negative amount end differently: with a default of 3, "abc" reads as 3 but "-5"
// reads as 0. An absent key yields the default's own text, which goes through the same parse and
// comes back exact, without a warning.
double ReadDouble(std::string_view key, double defaultValue)
{
    const std::string defaultText = DoubleText(defaultValue);
    const std::string text = Settings::GetString(key, defaultText);
    if (auto value = ParseDouble(text)) {
        if (*value >= 0)
            return *value;
        engine::Log::Warning(fmt::format("SaveManager: stored value of '{}' is {}, below 0; using 0", key, text));
        return 0;
    }
    engine::Log::Warning(fmt::format("SaveManager: stored value of '{}' is not a number: '{}'; using {}", key, text,
                                     defaultText));
    return defaultValue;
}

} // namespace

void SaveManager::SetStationBought(std::string_view stationId)
{
    Settings::SetInt(ObjectKey(IsStationBoughtKey, stationId), 1);
}

bool SaveManager::IsStationBought(std::string_view stationId)
{
    return ReadFlag(ObjectKey(IsStationBoughtKey, stationId));
}

void SaveManager::SetStationLevel(std::string_view stationId, int level)
{
    Settings::SetInt(ObjectKey(StationLevelKey, stationId), level);
}

// With a `maxLevel` of 5, a stored 9 reads as 5, a stored 0 as 1, and an absent level as 1.
int SaveManager::GetStationLevel(std::string_view stationId, int maxLevel)
{
    return ReadInt(ObjectKey(StationLevelKey, stationId), StartStationLevel, StartStationLevel, maxLevel);
}

void SaveManager::SetStationSlotCount(std::string_view stationId, int slotCount)
{
    Settings::SetInt(ObjectKey(StationSlotCountKey, stationId), slotCount);
}

int SaveManager::GetStationSlotCount(std::string_view stationId, int maxSlots)
{
    return ReadInt(ObjectKey(StationSlotCountKey, stationId), StartStationSlotCount, StartStationSlotCount, maxSlots);
}

void SaveManager::SetAcquiredStars(std::string_view stationId, int stars)
{
    Settings::SetInt(ObjectKey(AcquiredStarsKey, stationId), stars);
}

int SaveManager::GetAcquiredStars(std::string_view stationId, int maxStars)
{
    return ReadInt(ObjectKey(AcquiredStarsKey, stationId), 0, 0, maxStars);
}

void SaveManager::SaveLastLoginTime()
{
    Settings::SetString(LastLoginTimeKey, engine::IsoUtcText(engine::Clock::UtcNow()));
}

TimePoint SaveManager::GetLastLoginTime()
{
    // No stored time is the normal state of a new save, so it is answered without the warning that
    // unreadable text gets. Either way, time counted from the result starts at about zero.
    if (!Settings::HasKey(LastLoginTimeKey))
        return engine::Clock::UtcNow();
    const std::string text = Settings::GetString(LastLoginTimeKey);
    if (auto time = engine::ParseIsoTime(text))
        return *time;
    engine::Log::Warning(fmt::format(
        "SaveManager: stored value of '{}' is not a UTC date and time: '{}'; using the current time",
        LastLoginTimeKey, text));
    return engine::Clock::UtcNow();
}

bool SaveManager::IsZoneUnlocked(std::string_view zoneStationId)
{
    return ReadFlag(ObjectKey(IsZoneUnlockedKey, zoneStationId));
}

void SaveManager::SetZoneUnlocked(std::string_view zoneStationId)
{
    Settings::SetInt(ObjectKey(IsZoneUnlockedKey, zoneStationId), 1);
}

void SaveManager::SaveUpgradeItem(std::string_view upgradeId)
{
    Settings::SetInt(ObjectKey(UpgradeItemDataKey, upgradeId), 1);
}

bool SaveManager::IsUpgradeItemPurchased(std::string_view upgradeId)
{
    return ReadFlag(ObjectKey(UpgradeItemDataKey, upgradeId));
}

void SaveManager::SaveTaskCompleted(std::string_view taskId) { Settings::SetInt(ObjectKey(TaskDataKey, taskId), 1); }

bool SaveManager::IsTaskCompleted(std::string_view taskId) { return ReadFlag(ObjectKey(TaskDataKey, taskId)); }

void SaveManager::SaveTaskProgress(std::string_view taskId, int progress)
{
    Settings::SetInt(ObjectKey(TaskProgressKey, taskId), progress);
}

// There is no upper bound here, so progress beyond a task's goal comes back as stored.
int SaveManager::GetTaskProgress(std::string_view taskId)
{
    return ReadInt(ObjectKey(TaskProgressKey, taskId), 0, 0);
}

void SaveManager::UpdateCurrency(double amount) { WriteDouble(CurrencyKey, amount); }
double SaveManager::GetCurrency() { return ReadDouble(CurrencyKey, StartCurrency); }
// Stars live under the text "Keys". Both star methods have to keep that key, or saved stars would
// read as 0.
void SaveManager::UpdateStars(double amount) { WriteDouble(KeysKey, amount); }
double SaveManager::GetStars() { return ReadDouble(KeysKey, 0); }
void SaveManager::UpdateGems(int amount) { Settings::SetInt(GemsKey, amount); }
int SaveManager::GetGems() { return ReadInt(GemsKey, 0, 0); }

// The default of 1 makes an empty store count as a first run; `SetFirstTimePassed` ends that by
// writing 0. The other flags work the other way round, with absent meaning false.
bool SaveManager::IsFirstTime() { return ReadFlag(IsFirstTimeKey, 1); }
void SaveManager::SetFirstTimePassed() { Settings::SetInt(IsFirstTimeKey, 0); }
void SaveManager::SetMusicSettings(bool muted) { Settings::SetInt(IsMusicMutedKey, muted ? 1 : 0); }
bool SaveManager::IsMusicMuted() { return ReadFlag(IsMusicMutedKey); }
void SaveManager::SetTutorialPassed() { Settings::SetInt(IsTutorialPassedKey, 1); }
bool SaveManager::IsTutorialPassed() { return ReadFlag(IsTutorialPassedKey); }
void SaveManager::SetHiddenObjectsTutorialPassed() { Settings::SetInt(IsHiddenObjectsPassedKey, 1); }
bool SaveManager::GetHiddenObjectsTutorialPassed() { return ReadFlag(IsHiddenObjectsPassedKey); }

// The starting number applies only while the key is absent. A player who has used up the hints has
// a stored 0, which reads as 0 and is not refilled; magnets follow the same rule.
int SaveManager::GetHints() { return ReadInt(HintKey, StartHints, 0); }
void SaveManager::SetHints(int count) { Settings::SetInt(HintKey, count); }
int SaveManager::GetMagnets() { return ReadInt(MagnetKet, StartMagnets, 0); }
void SaveManager::SetMagnets(int count) { Settings::SetInt(MagnetKet, count); }

void SaveManager::SetAreaBought(std::string_view areaId) { Settings::SetInt(ObjectKey(AreasKey, areaId), 1); }
bool SaveManager::IsAreaBought(std::string_view areaId) { return ReadFlag(ObjectKey(AreasKey, areaId)); }

} // namespace civic::game
