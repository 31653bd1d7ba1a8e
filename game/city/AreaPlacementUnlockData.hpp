#pragma once

#include "engine/Math.hpp"
#include "kit/UniqueDataAsset.hpp"

#include <string>

namespace civic::game {

/// The design data of one area purchase: its cash price and the marker pictures of its placement on
/// the map. Its GUID keys the saved purchase, so it must never change once shipped.
class AreaPlacementUnlockData : public kit::UniqueDataAsset {
public:
    struct Fields {
        double Cost = 0;
        /// Shown while the required stations are not all at their maximum level.
        std::string LockedIcon;
        /// Shown while the area can be bought.
        std::string UnlockedIcon;
        /// Carried with the area for the designers; the game does not read it.
        engine::Rect CameraLimit;
    };

    AreaPlacementUnlockData(kit::GUID guid, Fields fields);

    double Cost() const { return _cost; }
    const std::string& LockedIcon() const { return _lockedIcon; }
    const std::string& UnlockedIcon() const { return _unlockedIcon; }
    engine::Rect CameraLimit() const { return _cameraLimit; }
    /// The cost abbreviated for display ("400k"), as of the last Validate.
    const std::string& ConvertedCost() const { return _convertedCost; }

    /// What the authoring tools redo whenever the asset changes: the abbreviated cost.
    void Validate();

private:
    double _cost = 0;
    std::string _lockedIcon;
    std::string _unlockedIcon;
    engine::Rect _cameraLimit;
    std::string _convertedCost;
};

} // namespace civic::game
