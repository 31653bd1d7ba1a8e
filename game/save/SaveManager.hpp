#pragma once

#include <chrono>
#include <concepts>
#include <string_view>

namespace civic::game {

/// A data asset saved per object: its GUID renders as the identifier text the keys are built from.
template <class T>
concept GuidIdentified = requires(const T& data) {
    { data.GUID().ID() } -> std::convertible_to<std::string_view>;
};

/// The one owner of the saved-progress keys in the host's settings store and of their encodings. No
/// state of its own: every read goes to the store and every write replaces the value at once. Nothing
/// here forces the store to disk; the host commits at the end of every frame.
///
/// Per-object keys are the key text, "_", and the object's identifier text. Station operations take the
/// GUID text of the station's `StationData`; zone operations take the GUID text of the `StationData` of
/// the zone's station place (zones have no identifier of their own, so two zones sharing one station
/// data share their unlock flag). Upgrade, task and area operations take their data asset, or its
/// identifier text directly.
///
/// Flags are ints that read true exactly when 1. Cash and stars are doubles kept as culture-invariant
/// shortest round-trip text ("0.1", "1e+30"); the last login time is ISO-8601 UTC text
/// ("2026-12-23T12:34:56Z", with fractional seconds when there are any). Stored text that does not parse
/// reads as the key's default, with a warning naming the key.
///
/// A save can be edited by hand, so no stored number is taken on trust: each is read into the range the
/// game can use (a station level from 1 to its data's maximum, a count from 0 up, an amount not below 0),
/// and a value outside it is clamped into it with a warning naming the key. Where the range comes from
/// the content, the caller passes it.
///
/// Main thread only, like the store.
class SaveManager {
public:
    SaveManager() = delete;

    static constexpr std::string_view CurrencyKey = "Currency";
    static constexpr std::string_view GemsKey = "Gems";
    static constexpr std::string_view KeysKey = "Keys";
    static constexpr std::string_view IsStationBoughtKey = "IsStationBought";
    static constexpr std::string_view StationLevelKey = "StationLevel";
    static constexpr std::string_view StationSlotCountKey = "StationSlotCount";
    static constexpr std::string_view AcquiredStarsKey = "AcquiredStars";
    static constexpr std::string_view IsZoneUnlockedKey = "IsZoneUnlocked";
    static constexpr std::string_view UpgradeItemDataKey = "UpgradeItemData";
    static constexpr std::string_view TaskDataKey = "TaskData";
    static constexpr std::string_view TaskProgressKey = "TaskProgress";
    static constexpr std::string_view IsFirstTimeKey = "IsFirstTime";
    static constexpr std::string_view IsMusicMutedKey = "IsMusicMuted";
    static constexpr std::string_view IsTutorialPassedKey = "IsTutorialPassed";
    static constexpr std::string_view IsHiddenObjectsPassedKey = "IsHiddenObjectsPassed";
    static constexpr std::string_view LastLoginTimeKey = "LastLoginTime";
    static constexpr std::string_view HintKey = "HintKey";
    /// The name is misspelt in the game's own code and kept so; the stored key is "MagnetKey".
    static constexpr std::string_view MagnetKet = "MagnetKey";
    static constexpr std::string_view AreasKey = "AreasKey";

    /// Cash of a new player.
    static constexpr double StartCurrency = 3;
    /// Hints and magnets of a new player, shared by both hidden-objects modes.
    static constexpr int StartHints = 5;
    static constexpr int StartMagnets = 5;
    static constexpr int StartStationLevel = 1;
    static constexpr int StartStationSlotCount = 1;

    // Stations, by the GUID text of their StationData.
    static void SetStationBought(std::string_view stationId);
    static bool IsStationBought(std::string_view stationId);
    static void SetStationLevel(std::string_view stationId, int level);
    /// From 1 to `maxLevel`, the station data's last level.
    static int GetStationLevel(std::string_view stationId, int maxLevel);
    static void SetStationSlotCount(std::string_view stationId, int slotCount);
    /// From 1 to `maxSlots`, the slots of the station's place.
    static int GetStationSlotCount(std::string_view stationId, int maxSlots);
    static void SetAcquiredStars(std::string_view stationId, int stars);
    /// From 0 to `maxStars`, the stars of the station data.
    static int GetAcquiredStars(std::string_view stationId, int maxStars);

    /// Stores the host clock's current UTC time.
    static void SaveLastLoginTime();
    /// The stored time; the current UTC time when none is stored or the text does not parse.
    static std::chrono::system_clock::time_point GetLastLoginTime();

    // Zones, by the GUID text of the zone's station data.
    static bool IsZoneUnlocked(std::string_view zoneStationId);
    static void SetZoneUnlocked(std::string_view zoneStationId);

    static void SaveUpgradeItem(std::string_view upgradeId);
    static bool IsUpgradeItemPurchased(std::string_view upgradeId);
    template <GuidIdentified T>
    static void SaveUpgradeItem(const T& data) { SaveUpgradeItem(std::string_view(data.GUID().ID())); }
    template <GuidIdentified T>
    static bool IsUpgradeItemPurchased(const T& data)
    {
        return IsUpgradeItemPurchased(std::string_view(data.GUID().ID()));
    }

    static void SaveTaskCompleted(std::string_view taskId);
    static bool IsTaskCompleted(std::string_view taskId);
    static void SaveTaskProgress(std::string_view taskId, int progress);
    static int GetTaskProgress(std::string_view taskId);
    template <GuidIdentified T>
    static void SaveTaskCompleted(const T& data) { SaveTaskCompleted(std::string_view(data.GUID().ID())); }
    template <GuidIdentified T>
    static bool IsTaskCompleted(const T& data) { return IsTaskCompleted(std::string_view(data.GUID().ID())); }
    template <GuidIdentified T>
    static void SaveTaskProgress(const T& data, int progress)
    {
        SaveTaskProgress(std::string_view(data.GUID().ID()), progress);
    }
    template <GuidIdentified T>
    static int GetTaskProgress(const T& data) { return GetTaskProgress(std::string_view(data.GUID().ID())); }

    /// A non-finite amount is not written (the last good amount stays) and logs a warning: read back it
    /// would be indistinguishable from damage and reset the wallet to its default. Amounts read back are
    /// never below 0.
    static void UpdateCurrency(double amount);
    static double GetCurrency();
    static void UpdateStars(double amount);
    static double GetStars();
    /// Gems are stored whole: the caller passes the wallet's amount truncated toward zero (2.9 → 2).
    static void UpdateGems(int amount);
    static int GetGems();

    static bool IsFirstTime();
    static void SetFirstTimePassed();
    static void SetMusicSettings(bool muted);
    static bool IsMusicMuted();
    static void SetTutorialPassed();
    static bool IsTutorialPassed();
    static void SetHiddenObjectsTutorialPassed();
    static bool GetHiddenObjectsTutorialPassed();

    static int GetHints();
    static void SetHints(int count);
    static int GetMagnets();
    static void SetMagnets(int count);

    static void SetAreaBought(std::string_view areaId);
    static bool IsAreaBought(std::string_view areaId);
    template <GuidIdentified T>
    static void SetAreaBought(const T& data) { SetAreaBought(std::string_view(data.GUID().ID())); }
    template <GuidIdentified T>
    static bool IsAreaBought(const T& data) { return IsAreaBought(std::string_view(data.GUID().ID())); }
};

} // namespace civic::game
