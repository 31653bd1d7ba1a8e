#pragma once

#include <string_view>
#include <vector>

namespace civic::engine {
class Application;
}

namespace civic::game {

struct CityMap;
class UnlockAreaPlacement;
class UnlockAreas;
class Zone;

/// The scene data of area unlocking. On the map, each area placement is a marker at its position
/// with a price tag under it and the buy button above it, on a small world-space canvas of its own
/// (reference units scaled to world units, readable at the start zoom). Over everything, on an
/// overlay canvas of its own, the full-screen "New area unlocked!" banner.
class AreaPlacementLayout {
public:
    static constexpr std::string_view BannerTitle = "New area unlocked!";
    static constexpr std::string_view BuyLabel = "Unlock";
    /// Over the HUD and every pop-up.
    static constexpr int BannerCanvasOrder = 100;

    /// One placement per area of `city`, in the city's order, with marker, price and button built;
    /// the zones they gate may take them before they are wired to stations by Build.
    static std::vector<UnlockAreaPlacement*> BuildPlacements(engine::Application& app, const CityMap& city);

    /// The area unlocking object over `placements` (from BuildPlacements with the same city), each
    /// wired to the station places of `zones` (the scene's zones in the city's order) and to the
    /// scene's camera, and the banner they share.
    static UnlockAreas& Build(engine::Application& app, const CityMap& city,
                              const std::vector<UnlockAreaPlacement*>& placements, const std::vector<Zone*>& zones);
};

} // namespace civic::game
