#pragma once

// A small city for the upgrade tests: three zones (First and Third unlocked by start, Second locked
// between them), each with a station of its own, one slot and one location, and a catalogue per
// zone filled by the test before the start sequence runs.

#include "game/traffic/TrafficTestWorld.hpp"

#include "game/save/SaveManager.hpp"
#include "game/upgrades/CarsSpeedMultiplierItemData.hpp"
#include "game/upgrades/DetectProblemFasterItemData.hpp"
#include "game/upgrades/ProblemSolvingTimeItemData.hpp"
#include "game/upgrades/RevenueIncreaseItemData.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/upgrades/UpgradesItemDataContainer.hpp"

#include <array>
#include <memory>
#include <string>

namespace civic::test {

inline game::UpgradeItemData::Texts UpgradeTexts(std::string name)
{
    return {.Name = std::move(name), .Icon = "upgrade_revenue", .Description = "test upgrade"};
}

inline std::shared_ptr<const game::RevenueIncreaseItemData> RevenueUpgrade(const char* guid, float value,
                                                                            std::string name = "Revenue")
{
    return std::make_shared<game::RevenueIncreaseItemData>(kit::GUID(guid), UpgradeTexts(std::move(name)), value);
}

class UpgradeTestWorld {
public:
    static constexpr std::array<const char*, 3> ZoneNames{"First", "Second", "Third"};
    static constexpr std::array<const char*, 3> StationGuids{
        "5a000000000000000000000000000001", "5a000000000000000000000000000002", "5a000000000000000000000000000003"};

    /// Opens the batch and builds the zones; the test fills Catalogue(i), then calls Start.
    explicit UpgradeTestWorld(engine::Application& app, bool withLocationsManager = true)
        : trash(MakeFraction(app, "trash", "f1000000000000000000000000000001")),
          police(MakeFraction(app, "police", "f2000000000000000000000000000002"))
    {
        world = std::make_unique<TrafficTestWorld>(app, withLocationsManager, 4);
        for (int i = 0; i < 3; ++i) {
            const float x = static_cast<float>(i) * 10;
            auto& segment = world->Segment({x, 0});
            auto& zone = world->AddZone(ZoneNames[i], MakeStation(i == 1 ? police : trash, StationGuids[i]), {&segment},
                                        i != 1);
            world->AddSlot(zone, {x, -1}, &segment);
            world->AddLocation(zone, {x, 1});
            catalogues[i] = std::make_shared<game::UpgradesItemDataContainer>();
            zone.SetUpgradesItemDataContainer(catalogues[i]);
            zones[i] = &zone;
        }
        game::SaveManager::SetStationBought(StationGuids[0]);
    }

    game::UpgradesItemDataContainer& Catalogue(int zone) { return *catalogues[static_cast<std::size_t>(zone)]; }
    /// Appends an offer of `zone`'s own name to its catalogue.
    game::UpgradeItem* Offer(int zone, std::shared_ptr<const game::UpgradeItemData> data, double price)
    {
        return &Catalogue(zone).AddUpgradeItem(game::UpgradeItem(std::move(data), ZoneNames[zone], price));
    }

    void Start() { world->Start(); }
    game::GameplayManager& Gameplay() const { return world->Gameplay(); }
    game::StationSlotItem& Slot(int zone) const { return *zones[zone]->StationPlace()->StationSlotItem().front(); }
    game::Location& LocationOf(int zone) const { return *zones[zone]->Locations().front(); }

    std::shared_ptr<game::FractionConfig> trash;
    std::shared_ptr<game::FractionConfig> police;
    std::unique_ptr<TrafficTestWorld> world;
    std::array<std::shared_ptr<game::UpgradesItemDataContainer>, 3> catalogues;
    std::array<game::Zone*, 3> zones{};
};

} // namespace civic::test
