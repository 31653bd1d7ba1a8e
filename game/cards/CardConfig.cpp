#include "game/cards/CardConfig.hpp"

#include <utility>

namespace civic::game {

CardConfig::CardConfig(kit::GUID guid, Fields fields) : kit::UniqueDataAsset(std::move(guid)), _fields(std::move(fields))
{
}

double CardConfig::LevelPrice(int level) const
{
    if (level <= 0)
        return _fields.UnlockPrice;
    return CalculationExtensions::CalculateCoefficient(_fields.Price, level);
}

float CardConfig::AbilityValue(int level) const
{
    return CalculationExtensions::CalculateCoefficient(_fields.Ability, level);
}

} // namespace civic::game
