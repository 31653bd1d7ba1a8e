#pragma once

#include "app/common/SimResult.hpp"

#include <string>

namespace civic::app {

/// The simulator's progress chart as a self-contained SVG: cash and income per minute over simulated
/// time on one logarithmic amount axis (powers of ten, abbreviated like the game's amounts; amounts
/// below 1 sit on the bottom line), a time axis in minutes for runs up to two hours and in hours
/// beyond, a dashed vertical mark with the zone's name and time at every zone unlocked during the run,
/// a legend, and a title naming the strategy and seed.
class SimChart {
public:
    static constexpr double Width = 1200;
    static constexpr double Height = 720;

    /// A file of its own declares the SVG namespace; a chart inside an HTML page needs none, so the
    /// page names no address at all.
    enum class Use { File, InsidePage };

    static std::string ProgressSvg(const SimResult& result, Use use = Use::File);
};

} // namespace civic::app
