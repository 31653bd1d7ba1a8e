#pragma once

#include <map>
#include <string>
#include <string_view>

namespace civic::game {

/// The player's own numbers, kept in the settings store with the progress (so a save code carries them):
/// time played, cash earned, jobs done per fraction, the best income of one minute, hidden-objects
/// events won, and stars and gems earned and spent. `Load` reads every key (a value out of range reads
/// as 0 with a warning), `Save` writes them all.
struct PlayStatistics {
    static constexpr std::string_view TimePlayedKey = "Stats.TimePlayed";
    static constexpr std::string_view CashEarnedKey = "Stats.CashEarned";
    static constexpr std::string_view BestIncomePerMinuteKey = "Stats.BestIncomePerMinute";
    static constexpr std::string_view EventsWonKey = "Stats.EventsWon";
    static constexpr std::string_view StarsEarnedKey = "Stats.StarsEarned";
    static constexpr std::string_view StarsSpentKey = "Stats.StarsSpent";
    static constexpr std::string_view GemsEarnedKey = "Stats.GemsEarned";
    static constexpr std::string_view GemsSpentKey = "Stats.GemsSpent";
    /// Followed by "_" and the fraction's name.
    static constexpr std::string_view JobsDoneKey = "Stats.JobsDone";

    double TimePlayedSeconds = 0;
    double CashEarned = 0;
    double BestIncomePerMinute = 0;
    int EventsWon = 0;
    double StarsEarned = 0;
    double StarsSpent = 0;
    double GemsEarned = 0;
    double GemsSpent = 0;
    /// Resolved problems by the fraction's name.
    std::map<std::string, int, std::less<>> JobsDone;

    /// The stored numbers; `fractions` names the fractions whose job counts are read.
    template <class FractionNames>
    static PlayStatistics Load(const FractionNames& fractions)
    {
        PlayStatistics stats = LoadTotals();
        for (const auto& name : fractions)
            stats.JobsDone[std::string(name)] = LoadJobs(name);
        return stats;
    }
    void Save() const;
    /// Writes only the job count of one fraction (every resolved problem).
    void SaveJobs(std::string_view fraction) const;

    int Jobs(std::string_view fraction) const;
    static std::string JobsKey(std::string_view fraction);

private:
    static PlayStatistics LoadTotals();
    static int LoadJobs(std::string_view fraction);
};

} // namespace civic::game
