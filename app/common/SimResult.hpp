#pragma once

#include <optional>
#include <string>
#include <vector>

namespace civic::app {

/// The state of the city at the end of one simulated minute.
struct SimTimelineRow {
    double Seconds = 0;
    double Cash = 0;
    /// Cash earned during this minute.
    double IncomePerMinute = 0;
    /// Sum of the current levels of the bought stations.
    int TotalLevels = 0;
    int ZonesUnlocked = 0;
    /// Problems resolved and timed out since the start.
    int Resolved = 0;
    int TimedOut = 0;
};

struct SimStationRow {
    std::string ZoneName;
    std::string StationId;
    bool Bought = false;
    int Level = 0;
    int MaxLevel = 0;
    int Slots = 0;
};

struct SimZoneRow {
    std::string ZoneName;
    /// Simulated seconds at which the zone was unlocked (0 for zones open from the start); none while
    /// it is locked.
    std::optional<double> UnlockedAt;
};

/// Something new the player got: an area, a shop upgrade, a station, a level that earned a star, or
/// a task's reward. The chart marks the areas and the shop upgrades.
struct SimPurchase {
    enum class Kind { Area, ShopUpgrade, Station, Star, TaskReward };
    Kind What = Kind::Area;
    double Seconds = 0;
    std::string Name;
};

/// The longest stretch of a run with nothing new to get, from the start or from one new thing to
/// the next (or to the end of the window looked at, when nothing came).
struct SimWait {
    double From = 0;
    double To = 0;
    /// What ended it; "" when the window ended first.
    std::string EndedBy;
    double Seconds() const { return To - From; }
};

/// What one simulator run found. Everything but the two wall-clock figures depends only on the
/// content, the seed, the step and the strategy.
struct SimResult {
    std::string Strategy;
    unsigned long long Seed = 0;
    float Step = 0;
    double SimulatedSeconds = 0;
    long long Frames = 0;
    double Cash = 0;
    double Gems = 0;
    /// Average over the last `IncomeWindowMinutes` (ten, or the whole run when it is shorter).
    double IncomePerMinute = 0;
    double IncomeWindowMinutes = 0;
    double Earned = 0;
    std::vector<SimStationRow> Stations;
    std::vector<SimZoneRow> Zones;
    int Appeared = 0;
    int Resolved = 0;
    int TimedOut = 0;
    int Purchases = 0;
    int Upgrades = 0;
    int BoxesOpened = 0;
    /// Times the game went to the background between sessions, and welcome-back offers claimed.
    int Breaks = 0;
    int OfflineClaims = 0;
    double OfflineEarned = 0;
    int UpgradeItemsBought = 0;
    int AreasBought = 0;
    int TasksClaimed = 0;
    /// The book and the vaults.
    int ChapterElementsUnlocked = 0;
    int ChaptersFinished = 0;
    double StarsSpent = 0;
    int ChestsOpened = 0;
    int CardLevelsBought = 0;
    double GemsSpentOnCards = 0;
    /// The crate board.
    int CratesOpened = 0;
    int CratesCleared = 0;
    int CrateObjectsFound = 0;
    /// Areas and shop upgrades bought, in time order.
    std::vector<SimPurchase> Marked;
    /// Every new thing the player got, in time order.
    std::vector<SimPurchase> NewThings;
    /// The run showed the first-launch tutorial (a new save), and when it ended; none while it ran
    /// to the end of the run.
    bool TutorialShown = false;
    std::optional<double> TutorialEndedAt;
    /// The mini-games: hidden-objects events won and lost and the boosters spent on them; cash-for-
    /// trash runs, how each ended, and what the won ones paid.
    int EventsWon = 0;
    int EventsLost = 0;
    int HintsUsed = 0;
    int MagnetsUsed = 0;
    int TrashRuns = 0;
    int TrashWon = 0;
    int TrashGivenUp = 0;
    int TrashContinues = 0;
    double StarsWon = 0;
    double TrashCashWon = 0;
    int Warnings = 0;
    int Errors = 0;
    std::vector<SimTimelineRow> Timeline;

    /// Wall-clock figures: they differ from run to run.
    double WallSeconds = 0;
    double FramesPerWallSecond() const { return WallSeconds > 0 ? static_cast<double>(Frames) / WallSeconds : 0; }
};

} // namespace civic::app
