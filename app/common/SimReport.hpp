#pragma once

#include "app/common/SimResult.hpp"

#include <filesystem>
#include <string>

namespace civic::app {

/// The simulator's texts: the summary printed at the end of a run, and the report folder's files,
/// `timeline.csv` (one row per simulated minute), `progress.svg` (SimChart) and `index.html`
/// (SimHtmlReport: the summary and every chart on one page).
class SimReport {
public:
    static constexpr const char* TimelineFile = "timeline.csv";
    static constexpr const char* ChartFile = "progress.svg";

    /// Simulated seconds as "hh:mm:ss" (hours keep counting past 24).
    static std::string Clock(double seconds);
    /// Every line but the last depends only on the run's inputs; the last gives frames per wall second.
    static std::string Summary(const SimResult& result);
    static std::string TimelineCsv(const SimResult& result);
    /// Writes the three files into `folder` (created when missing), each replaced whole. False with the
    /// reason in `error` when a file could not be written.
    static bool Write(const std::filesystem::path& folder, const SimResult& result, std::string* error);
};

} // namespace civic::app
