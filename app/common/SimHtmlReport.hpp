#pragma once

#include "app/common/SimResult.hpp"

#include <string>
#include <vector>

namespace civic::app {

/// The report folder's `index.html`: one page that reads in a browser with no network. It holds the
/// run's summary as tables (the key figures, the stations, the zones), the progress chart, income per
/// minute over time, and the wait between goals: how long the player waited for each new thing, with
/// the longest marked. Everything is inline (SVG and one style sheet); the page loads nothing and runs
/// no script.
class SimHtmlReport {
public:
    static constexpr const char* PageFile = "index.html";
    /// The goal lines of the wait chart, simulated minutes: the waits a player should never meet in the
    /// first two hours and in the first day.
    static constexpr double ShortWaitMinutes = 10;
    static constexpr double LongWaitMinutes = 30;

    static std::string Page(const SimResult& result);
    /// One wait per new thing, from the one before it (or the start) to it, then the stretch from the
    /// last new thing to the end of the run (ended by nothing), in time order.
    static std::vector<SimWait> Waits(const SimResult& result);
};

} // namespace civic::app
