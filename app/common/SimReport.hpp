#pragma once

#include "app/common/SimResult.hpp"

#include <filesystem>
#include <string>

namespace civic::app {

/// The simulator's texts: the summary printed at the end of a run, and the report folder's files,
/// `timeline.csv` (one row per simulated minute), `new-things.csv` (what the player got, when),
/// `progress.svg` (SimChart) and `index.html` (SimHtmlReport: the summary and every chart on one page).
class SimReport {
public:
    static constexpr const char* TimelineFile = "timeline.csv";
    static constexpr const char* ChartFile = "progress.svg";
    static constexpr const char* NewThingsFile = "new-things.csv";

    /// Simulated seconds as "hh:mm:ss" (hours keep counting past 24).
    static std::string Clock(double seconds);
    /// Every line but the last depends only on the run's inputs; the last gives frames per wall second.
    static std::string Summary(const SimResult& result);
    static std::string TimelineCsv(const SimResult& result);
    /// One row per new thing the player got, in time order: when, what kind, what.
    static std::string NewThingsCsv(const SimResult& result);
    /// The longest wait for something new in the first `untilSeconds` of the run (all of it when the
    /// run is shorter).
    static SimWait LongestWait(const SimResult& result, double untilSeconds);
    /// The windows the summary and the chart give the longest wait for: the first two hours, and the
    /// whole run.
    static constexpr double EarlyWindowSeconds = 2 * 3600;
    /// Writes the four files into `folder` (created when missing), each replaced whole. False with the
    /// reason in `error` when a file could not be written.
    static bool Write(const std::filesystem::path& folder, const SimResult& result, std::string* error);
};

} // namespace civic::app
