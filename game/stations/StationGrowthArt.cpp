#include "game/stations/StationGrowthArt.hpp"

#include "engine/GameObject.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/stations/StationPlace.hpp"

#include <algorithm>

namespace civic::game {

const std::string& StationGrowthArt::BuildingSprite(int stars) const
{
    static const std::string none;
    if (_sprites.empty())
        return none;
    return _sprites[static_cast<std::size_t>(std::clamp(stars, 0, static_cast<int>(_sprites.size()) - 1))];
}

int StationGrowthArt::DetailsShownAt(int level) const
{
    return static_cast<int>(std::count_if(_details.begin(), _details.end(),
                                          [level](const Detail& d) { return level >= d.FromLevel; }));
}

void StationGrowthArt::Refresh()
{
    const game::StationPlace* station = _station.Get();
    if (!station)
        return;
    const int stars = station->StarsAcquired();
    const int level = station->IsBought() ? station->CurrentLevel() : 0;
    if (stars == _shownStars && level == _shownLevel)
        return;
    _shownStars = stars;
    _shownLevel = level;
    if (engine::SpriteRenderer* building = _building.Get(); building && !_sprites.empty()
                                                            && building->Sprite() != BuildingSprite(stars))
        building->SetSprite(BuildingSprite(stars));
    for (const Detail& detail : _details)
        if (engine::GameObject* object = detail.Object.Get())
            object->SetActive(level >= detail.FromLevel);
}

} // namespace civic::game
