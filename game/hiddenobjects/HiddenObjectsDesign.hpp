#pragma once

#include "game/hiddenobjects/HiddenObjectName.hpp"

#include <string>
#include <vector>

namespace civic::game {

/// The design data of the hidden-objects event (hiddenobjects.json): its timings and the kinds that
/// can appear, each with its picture (on the map, in the header, flying, and in its start
/// animation).
struct HiddenObjectsDesign {
    struct Kind {
        HiddenObjectName Name = HiddenObjectName::None;
        std::string Art;
        /// Readable, for the designers; not shown.
        std::string Title;
    };

    /// Seconds from the end of one event to the start of the next.
    float EventInterval = 0;
    /// Seconds on the clock of a new event.
    float EventDuration = 0;
    /// The wait before the first event of a launch, once the tutorial event is behind the save.
    float FirstEventDelay = 0;
    /// Unique, in the event's starting order.
    std::vector<Kind> Kinds;
};

} // namespace civic::game
