#pragma once

#include "game/cards/AbilityDescriptionConfig.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/content/CityMap.hpp"
#include "game/content/MediaContent.hpp"
#include "game/stations/StationData.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace civic::game {

/// A data asset with the content id that files use to refer to it ("recycling", "police_1").
template <class T>
struct NamedAsset {
    std::string Id;
    std::shared_ptr<T> Asset;
};

/// Every design and scene data asset of one content folder, fully validated. The assets are shared:
/// the scene keeps them alive as long as it refers to them.
struct ContentDatabase {
    /// In file order.
    std::vector<NamedAsset<const FractionConfig>> Fractions;
    std::shared_ptr<const AbilityDescriptionConfig> AbilityDescriptions;
    /// In file order.
    std::vector<NamedAsset<const StationData>> Stations;
    CityMap City;
    MediaContent Media;

    /// None for an unknown id.
    std::shared_ptr<const FractionConfig> FindFraction(std::string_view id) const;
    std::shared_ptr<const StationData> FindStation(std::string_view id) const;
};

} // namespace civic::game
