#pragma once

#include <cstdint>

namespace civic::game {

/// How a highlight position is given.
enum class CoordinationSpace : std::int32_t {
    /// A world point, converted to the frame's anchored position through the main camera.
    World = 0,
    /// An anchored position already.
    Canvas = 1,
    /// A world position for the frame's own transform.
    Position = 2,
};

} // namespace civic::game
