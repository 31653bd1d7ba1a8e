#pragma once

#include "engine/Math.hpp"
#include "game/content/CityMap.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class Application;
class Transform;
} // namespace civic::engine

namespace civic::game {

class StationPlace;
class UnlockAreaPlacement;

/// The looks of a city that grows: where each zone's extra houses and details stand and from which
/// level of its station, the station pictures by stars, and the arch a bought area leaves. The spots
/// are worked out from the map itself, clear of the roads, the buildings, the problem markers, the
/// hidden-object places and the area placements, nearest to the zone's station first, so that the
/// zone fills out from its station as the station levels up. Nothing here changes a rule.
class CityGrowthLayout {
public:
    struct Spot {
        /// Where the detail stands: the middle of its bottom edge.
        engine::Vec3 Position;
        std::string Sprite;
        float Size = 1;
        /// The station level from which it stands (always above the level a purchase gives).
        int FromLevel = 2;
    };

    static constexpr std::size_t MaxSpotsPerZone = 8;
    /// The station's stars that have a picture of their own (`station_<fraction>_star1` …).
    static constexpr int StarPictures = 5;

    /// The spots of every zone, by the map's zone order, each list nearest to its station first.
    static std::vector<std::vector<Spot>> Spots(const CityMap& city);
    /// The building's pictures by stars earned for the fraction `fractionId`: its first look, then
    /// one per star.
    static std::vector<std::string> StationSprites(const std::string& fractionId);

    /// Puts zone `zone`'s details under `zoneRoot` (hidden until their level) and gives `station`
    /// its growing looks.
    static void BuildZone(engine::Application& app, engine::Transform& zoneRoot, const std::vector<Spot>& spots,
                          StationPlace& station, const std::string& fractionId);
    /// The arch of each area placement that opens a zone, shown once the area is bought;
    /// `fractionOfZone` names the fraction of a zone's station.
    static void BuildOpenedAreas(engine::Application& app, const CityMap& city,
                                 const std::vector<UnlockAreaPlacement*>& placements,
                                 const std::vector<std::string>& fractionOfZone);
};

} // namespace civic::game
