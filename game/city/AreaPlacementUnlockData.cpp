/*
 * Stores one area's purchase data and derives the price's display text from it.
 */
#include "game/city/AreaPlacementUnlockData.hpp"

#include "game/economy/NumberFormatter.hpp"

#include <utility>

namespace civic::game {

AreaPlacementUnlockData::AreaPlacementUnlockData(kit::GUID guid, Fields fields)
    : kit::UniqueDataAsset(std::move(guid)),
      _cost(fields.Cost),
      _lockedIcon(std::move(fields.LockedIcon)),
      _unlockedIcon(std::move(fields.UnlockedIcon)),
      _cameraLimit(fields.CameraLimit)
{
    // Needs _cost to be set already; it fills the text ConvertedCost returns.
    Validate();
}

void AreaPlacementUnlockData::Validate() { _convertedCost = NumberFormatter::StringFormat(_cost); }

} // namespace civic::game
