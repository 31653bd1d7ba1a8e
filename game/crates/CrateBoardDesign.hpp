#pragma once

#include "engine/Math.hpp"
#include "game/hiddenobjects/HiddenObjectName.hpp"

#include <string>
#include <vector>

namespace civic::game {

/// The design data of the crate board (crates.json): where the board lies beside the city, its camera,
/// its crates in order with the kinds and copies each releases, and its spawn points.
struct CrateBoardDesign {
    struct Spawn {
        HiddenObjectName Kind = HiddenObjectName::None;
        int Count = 0;
    };
    struct Crate {
        std::string Id;
        engine::Vec3 Position;
        /// In the order the board's list shows them.
        std::vector<Spawn> Spawns;
    };

    std::string Picture;
    /// The board's area in the world.
    engine::Rect Area;
    float MinOrthographicSize = 0;
    float MaxOrthographicSize = 0;
    float OrthographicSize = 0;
    engine::Rect WorldLimit;
    engine::Vec3 TravelCameraPosition;
    std::vector<Crate> Crates;
    std::vector<engine::Vec3> Pivots;
};

} // namespace civic::game
