#pragma once

#include <chrono>

namespace civic::game {

/// What the offline-income calculator found the last time it measured the time away: whether an offer
/// is due and how long (capped) the player was away.
struct OfflineEarnings {
    using Span = std::chrono::duration<double>;

    bool ShouldBeShown = false;
    /// Never negative and never above the cap.
    Span TimeSinceLastLogin{0};
    float TotalMinutes = 0;
};

} // namespace civic::game
