/*
 * Builds the smallest objects with which a station can run: fractions, rewards, station data, a
 * car template, locations and a gameplay manager. A StationDesign is turned into station data, and
 * MakeStation hangs that data and a row of closed slots on a new object. MakeStation does not call
 * Initialize, so that tests can still assign scene objects and saved state first. The manager
 * should be created before the stations, as the fixtures do, because it provides the car speed and
 * receives the payouts.
 */
#pragma once

// Small stations built in code for the station, slot, panel and gameplay-manager tests.

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationSlotItem.hpp"
#include "game/stations/Car.hpp"
#include "game/traffic/Location.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace civic::test {

// Derives the asset names from the fraction name, so a test can predict them: "Recycling" gives
// the land icon "Recycling_land".
inline std::shared_ptr<game::FractionConfig> MakeFraction(const std::string& name, const std::string& guid)
{
    game::FractionConfig::Fields fields;
    fields.Name = name;
    fields.UnlockLandIcon = name + "_land";
    fields.UnlockPopUpIcon = name + "_popup";
    fields.ProblemIcon = name + "_problem";
    fields.ProblemAnimation = name + "_problem_animation";
    fields.SkinCarName = name + "_car";
    return std::make_shared<game::FractionConfig>(kit::GUID(guid), std::move(fields));
}

inline std::shared_ptr<game::StarData> Reward(game::StarRewardType type, int count = 1, std::string icon = {})
{
    return std::make_shared<game::StarData>(kit::GUID(), type, std::move(icon), count);
}

// A plain description of a station that tests adjust before building it. Many expected numbers
// rest on these defaults: level 1 earns 10 × 1.15 floored to 11, and its upgrade costs 20 × 1.5 =
// 30. Changing a value here shifts those results.
struct StationDesign {
    std::string Guid = "5a000000000000000000000000000001";
    // Null until a test fixture fills it in; problems are matched to stations by this fraction.
    std::shared_ptr<const game::FractionConfig> Fraction;
    int MaxLevel = 10;
    std::vector<game::StarDataContainer> Stars;
    int StationIndex = 1;
    // Designated initializers must keep the order in which the fields are declared. The recycle
    // reduction of 0 means that stars do not shorten recycling unless a test asks for it.
    game::StationBalanceData::Fields Balance{.BuyPrice = 100,
                                             .BaseRevenue = 10,
                                             .CoefficientRevenue = 1.15f,
                                             .BaseUpgradePrice = 20,
                                             .CoefficientUpgradePrice = 1.5f,
                                             .RecycleTime = 1,
                                             .RecycleTimeReduce = 0,
                                             .LoadingTime = 0.5f};
};

// Copies the values, so changing the design afterwards does not affect a station already built
// from it.
inline std::shared_ptr<const game::StationData> MakeStationData(const StationDesign& design)
{
    game::StationData::Fields fields;
    fields.FractionConfig = design.Fraction;
    fields.MaxLevel = design.MaxLevel;
    fields.StarsData = design.Stars;
    fields.StationIndex = design.StationIndex;
    fields.StationBalanceData = game::StationBalanceData(design.Balance);
    return std::make_shared<game::StationData>(kit::GUID(design.Guid), std::move(fields));
}

/// A car template whose root carries a bare Car (no bars, no animation).
inline engine::Prefab CarTemplate()
{
    return engine::Prefab("Car", [](engine::GameObject& root) { root.AddComponent<game::Car>(); });
}

/// A station with `slots` slots on inactive child objects, as the scene keeps the slots it has not
/// opened yet.
inline game::StationPlace& MakeStation(engine::Application& app, std::shared_ptr<const game::StationData> data,
                                       int slots = 1, const std::string& name = "Station")
{
    auto& object = app.CreateGameObject(name);
    auto& station = object.AddComponent<game::StationPlace>();
    station.SetStationData(std::move(data));
    std::vector<engine::Ref<game::StationSlotItem>> slotRefs;
    // A count of 0 is allowed and gives a station without cars, which the queue tests use to keep
    // problems waiting.
    for (int i = 0; i < slots; ++i) {
        auto& slotObject = app.CreateGameObject(name + "Slot" + std::to_string(i), &object.GetTransform());
        // Switched off before the slot component is added, so the slot never sits on an active
        // object until something opens it.
        slotObject.SetActive(false);
        slotRefs.emplace_back(&slotObject.AddComponent<game::StationSlotItem>());
    }
    // The list order is the order of opening: a slot count of 2 unlocks the entries 0 and 1.
    station.SetStationSlotItem(std::move(slotRefs));
    return station;
}

/// An unlocked location whose car stop point is at `position`.
inline game::Location& MakeLocation(engine::Application& app, engine::Vec3 position, const std::string& name = "Location")
{
    auto& object = app.CreateGameObject(name);
    object.GetTransform().SetPosition(position);
    auto& location = object.AddComponent<game::Location>();
    auto& stop = app.CreateGameObject(name + "Stop", &object.GetTransform());
    // Set as a position and not as a local offset, so the stop coincides with its parent instead
    // of lying twice as far out.
    stop.GetTransform().SetPosition(position);
    location.SetCarStopPoint(&stop.GetTransform());
    location.SetIsUnlocked(true);
    return location;
}

// The template and speed are set before the caller steps the first frame, in which the manager's
// start sequence runs. At the default speed of 20, a location 2 units away is reached in 0.1 s.
inline game::GameplayManager& MakeGameplayManager(engine::Application& app, float carSpeed = 20)
{
    auto& manager = app.CreateGameObject("GameplayManager").AddComponent<game::GameplayManager>();
    manager.SetCarTemplate(CarTemplate());
    manager.SetCarInitialSpeed(carSpeed);
    return manager;
}

} // namespace civic::test
