#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class GameObject;
class SpriteRenderer;
} // namespace civic::engine

namespace civic::game {

class StationPlace;

/// How a station and its zone look as the station grows. The building shows the picture for the stars
/// it has earned (the first picture until its first star, the last one for any star past the list),
/// and each of the zone's details shows once the bought station has reached the detail's level. It
/// only reads the station: no rule of the game depends on it.
///
/// Scene data is set before the scene starts; the looks follow the station from the first frame on,
/// so that a save with a grown station opens on a grown city.
class StationGrowthArt : public engine::Component {
public:
    struct Detail {
        engine::Ref<engine::GameObject> Object;
        /// The station level from which the detail stands in the zone.
        int FromLevel = 1;
    };

    // Scene data.
    game::StationPlace* StationPlace() const { return _station.Get(); }
    void SetStationPlace(engine::Ref<game::StationPlace> station) { _station = std::move(station); }
    void SetBuilding(engine::Ref<engine::SpriteRenderer> building) { _building = std::move(building); }
    /// The building's pictures by stars earned: the first is the look before the first star.
    void SetBuildingSprites(std::vector<std::string> sprites) { _sprites = std::move(sprites); }
    const std::vector<Detail>& Details() const { return _details; }
    void SetDetails(std::vector<Detail> details) { _details = std::move(details); }

    /// The building's picture for `stars` earned; "" without pictures.
    const std::string& BuildingSprite(int stars) const;
    /// The details standing at `level` of a bought station (0 for one not bought).
    int DetailsShownAt(int level) const;

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    /// Changes the looks only when the stars or the level moved since the last look.
    void Refresh();

    engine::Ref<game::StationPlace> _station;
    engine::Ref<engine::SpriteRenderer> _building;
    std::vector<std::string> _sprites;
    std::vector<Detail> _details;
    int _shownStars = -1;
    int _shownLevel = -1;
};

} // namespace civic::game
