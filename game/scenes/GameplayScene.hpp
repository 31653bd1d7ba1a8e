#pragma once

#include "engine/Math.hpp"

#include <memory>

namespace civic::engine {
class Application;
}

namespace civic::game {

struct ContentDatabase;

/// Builds the gameplay scene from the content's city map, the way a designed scene's data would hold
/// it: the managers (gameplay manager with the zones in content order, the car template and its base
/// speed and the preview camera positions; event bus; road manager; locations manager with every
/// location; object pools with the "CashExplosionAnimation" pool), every zone with its road segments
/// (positions, directed neighbour links), locations, station place (looks, gift box, markers, slots
/// with their buildings, stop points, roads and coin texts), cloud and hiding places, the area
/// placements' markers, and a screen-space canvas whose root (GameplayUI) opens the station panel,
/// under the top bar with the three wallets and the level bar. The world is seen through a main
/// camera that carries the world-map controller, the gesture handler and the pop-up adjuster, fed by
/// the city's camera record; each station place is tappable through its collider. Buildings, houses, cars, clouds
/// and problem markers have renderers, and the UI that stands on the map (problem bars, land signs,
/// coin texts) shares one world-space canvas, while each car carries its own for its two bars.
///
/// The objects are created inside the scene batch of `LoadSceneNow`, so every manager registers
/// before the other objects wake; the gameplay manager's start sequence then restores the saved
/// progress on the first frame.
class GameplayScene {
public:
    /// Copies of the cash explosion made at start; the pool grows when more are playing at once.
    static constexpr int CashExplosionPoolSize = 3;

    /// Builds into the current scene batch. `content` must outlive the scene (the station places keep
    /// its station data, the locations its fractions).
    static void Build(engine::Application& app, const ContentDatabase& content);

    /// Registers the scene at `GameplaySceneIndex`; the registration keeps `content` alive.
    static void Register(engine::Application& app, std::shared_ptr<const ContentDatabase> content);
};

} // namespace civic::game
