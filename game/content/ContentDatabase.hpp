#pragma once

#include "game/cards/AbilityDescriptionConfig.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/cashfortrash/CashForTrashDesign.hpp"
#include "game/content/CityMap.hpp"
#include "game/content/MediaContent.hpp"
#include "game/content/TutorialContent.hpp"
#include "game/hiddenobjects/HiddenObjectsDesign.hpp"
#include "game/stations/StationData.hpp"
#include "game/upgrades/UpgradeItemData.hpp"
#include "game/upgrades/UpgradesItemDataContainer.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::game {

class TaskDataContainer;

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
    /// The task chain.
    std::shared_ptr<const TaskDataContainer> Tasks;
    /// Every upgrade for sale, in file order.
    std::vector<NamedAsset<const UpgradeItemData>> Upgrades;
    /// An upgrade catalogue and the names of the zones that refer to it (each zone to one at most).
    struct UpgradeCatalogue {
        std::string Id;
        std::shared_ptr<UpgradesItemDataContainer> Container;
        std::vector<std::string> Zones;
    };
    /// In file order.
    std::vector<UpgradeCatalogue> UpgradeCatalogues;
    MediaContent Media;
    TutorialContent Tutorial;
    /// The hidden-objects event; none for a folder without hiddenobjects.json (no event then).
    std::optional<HiddenObjectsDesign> HiddenObjects;
    /// Cash for trash; none for a folder without cashfortrash.json (no pick game then).
    std::optional<CashForTrashDesign> CashForTrash;

    /// None for an unknown id.
    std::shared_ptr<const FractionConfig> FindFraction(std::string_view id) const;
    std::shared_ptr<const StationData> FindStation(std::string_view id) const;
    std::shared_ptr<const UpgradeItemData> FindUpgrade(std::string_view id) const;
    /// The catalogue the zone named `zoneName` refers to; none when it has none.
    std::shared_ptr<UpgradesItemDataContainer> FindUpgradesContainerOfZone(std::string_view zoneName) const;

    /// How much the content holds, for a designer checking it: "6 fractions, 9 stations, 9 zones, …".
    std::string Summary() const;
};

} // namespace civic::game
