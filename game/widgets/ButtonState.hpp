#pragma once

namespace civic::game {

/// What a task row's button offers.
enum class ButtonState {
    ClaimAvailable = 0,
    ClaimUnavailable = 1,
    Go = 2,
};

} // namespace civic::game
