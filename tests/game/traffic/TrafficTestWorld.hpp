/*
 * Builds the roads, zones, stations and cars a traffic test needs, out of real game components and
 * made-up data. A test constructs the world, lays segments and joins them, adds zones with station
 * data, hangs slots, locations and areas on those zones, and then calls Start. The adding methods
 * return references to the new components, so a test can adjust them further before the first
 * frame. Zones and locations are also gathered in two lists, and Start hands these to the managers
 * once, so whatever is added after it is not passed on.
 */
#pragma once

#include "TrafficTestScene.hpp"
#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/world/SkeletonRenderer.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationSlotItem.hpp"
#include "game/stations/Car.hpp"
#include "game/traffic/CarAnimation.hpp"
#include "game/traffic/CarCapacityBar.hpp"
#include "game/traffic/CarProgressBar.hpp"
#include "game/city/IUnlockAreaPlacement.hpp"
#include "game/traffic/Location.hpp"
#include "game/city/LocationsManager.hpp"
#include "game/traffic/RoadManager.hpp"
#include "game/traffic/RoadSegment.hpp"
#include "game/city/Zone.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace civic::test {

/// Stands in for the area purchase of the map: only whether it is bought.
class TestAreaPlacement : public engine::Component, public game::IUnlockAreaPlacement {
public:
    bool IsBought() const override { return Bought; }
    bool Bought = false;
};

// Values a test can vary per station; MakeStation fixes the rest. The defaults let a caller set
// just what it needs: {.LoadingTime = 3} still leaves BaseRevenue at 10.
struct StationSettings {
    float ProblemAppearCoefficient = 1;
    float LoadingTime = 1;
    float RecycleTime = 1;
    double BaseRevenue = 10;
    float CoefficientRevenue = 1;
};

// The balance is filled first because the station's own fields take a finished StationBalanceData.
// The result is shared and const, so several zones can use one station without one changing it for
// another.
inline std::shared_ptr<const game::StationData> MakeStation(std::shared_ptr<const game::FractionConfig> fraction,
                                                            const std::string& guid, StationSettings settings = {})
{
    game::StationBalanceData::Fields balance;
    balance.BuyPrice = 5;
    balance.BaseRevenue = settings.BaseRevenue;
    balance.CoefficientRevenue = settings.CoefficientRevenue;
    balance.BaseUpgradePrice = 10;
    balance.RecycleTime = settings.RecycleTime;
    balance.LoadingTime = settings.LoadingTime;
    game::StationData::Fields fields;
    fields.FractionConfig = std::move(fraction);
    fields.MaxLevel = 10;
    fields.ProblemAppearCoefficient = settings.ProblemAppearCoefficient;
    fields.StationBalanceData = game::StationBalanceData(balance);
    return std::make_shared<game::StationData>(kit::GUID(guid), std::move(fields));
}

/// A gameplay scene in miniature: a road manager, a gameplay manager, optionally a locations
/// manager, and the zones added before Start. Everything is built inside one batch, as a scene
/// load does, so that each object wakes with its scene data set; Start closes the batch and runs
/// the first frame (the gameplay manager's start sequence).
class TrafficTestWorld {
public:
    // Opens the batch that Start closes, so each world needs one matching Start call. Passing
    // false for withLocationsManager leaves _locations null, which Start checks for and
    // Locations() returns as it is.
    explicit TrafficTestWorld(engine::Application& app, bool withLocationsManager = true, float carSpeed = 5)
        : _app(&app)
    {
        app.BeginBatch();
        auto& roads = app.CreateGameObject("Roads");
        _roads = &roads.AddComponent<game::RoadManager>();
        auto& gameplay = app.CreateGameObject("Gameplay");
        _gameplay = &gameplay.AddComponent<game::GameplayManager>();
        _gameplay->SetCarInitialSpeed(carSpeed);
        _gameplay->SetCarTemplate(CarTemplate());
        if (withLocationsManager) {
            auto& locations = app.CreateGameObject("Locations");
            _locations = &locations.AddComponent<game::LocationsManager>();
        }
    }

    // Returns a recipe, not an object: the lambda fills in whichever root it is given, so each run
    // makes its own skeleton data, bars and wiring. It captures nothing and takes the application
    // from the root, so it does not depend on a world instance.
    static engine::Prefab CarTemplate()
    {
        return engine::Prefab("Car", [](engine::GameObject& root) {
            auto& app = root.App();
            auto& car = root.AddComponent<game::Car>();

            auto& body = root.AddComponent<engine::SkeletonAnimation>();
            auto data = std::make_shared<engine::SkeletonData>();
            data->Name = "car";
            // These two lists are everything the skeleton offers. A test whose car needs another
            // direction or skin has to extend them.
            for (const char* name : {"right", "left", "front", "back"})
                data->Animations.push_back({name, 1});
            for (const char* skin : {"trash_car", "police_car", "fire_car"})
                data->Skins.push_back({skin, skin});
            body.SetSkeletonData(data);
            auto& animation = root.AddComponent<game::CarAnimation>();
            animation.SetBodyAnimation(&body);

            // Both bars hang under the car's transform, so they move along with it.
            auto& capacityObject = app.CreateGameObject("Capacity", &root.GetTransform());
            auto& capacityImage = capacityObject.AddComponent<engine::Image>();
            auto& capacity = capacityObject.AddComponent<game::CarCapacityBar>();
            capacity.SetCapacityBar(&capacityImage);

            auto& progressObject = app.CreateGameObject("Progress", &root.GetTransform());
            // The group goes on before the utilities, so it is already on the object when they are
            // attached.
            progressObject.AddComponent<engine::CanvasGroup>();
            auto& utilities = progressObject.AddComponent<kit::CanvasGroupUtilities>();
            auto& progressImage = progressObject.AddComponent<engine::Image>();
            auto& progress = progressObject.AddComponent<game::CarProgressBar>();
            progress.SetProgressBar(&progressImage);
            progress.SetCanvasGroupUtilities(&utilities);

            // The car is wired last, when everything it points to exists. The pointers refer to
            // components on this same root or its children, never to another car's.
            car.SetCarAnimation(&animation);
            car.SetCapacityBar(&capacity);
            car.SetProgressBar(&progress);
        });
    }

    // The new segment has no neighbours until Road links it. Its reference is what Road takes, and
    // its address is what AddZone and AddSlot take.
    game::RoadSegment& Segment(engine::Vec3 position)
    {
        auto& object = _app->CreateGameObject("Segment", &_roads->GetTransform());
        object.GetTransform().SetPosition(position);
        return object.AddComponent<game::RoadSegment>(false);
    }
    /// Links both ways.
    static void Road(game::RoadSegment& a, game::RoadSegment& b)
    {
        // Each call appends without looking for an earlier link, so joining the same pair twice
        // lists each segment twice in the other.
        a.Neighbors().emplace_back(&b);
        b.Neighbors().emplace_back(&a);
    }

    // Builds a zone with one station place and one cloud as child objects; slots, locations and an
    // area are added later through the returned reference. A null prerequisite means the zone
    // depends on no other, and a prerequisite has to be created first because its address is
    // needed here.
    game::Zone& AddZone(const std::string& name, std::shared_ptr<const game::StationData> station,
                        std::vector<game::RoadSegment*> segments, bool unlockedByStart = false,
                        game::Zone* prerequisite = nullptr)
    {
        auto& object = _app->CreateGameObject("Zone " + name);
        auto& zone = object.AddComponent<game::Zone>();
        zone.SetZoneName(name);
        zone.SetIsUnlockedByStart(unlockedByStart);
        zone.SetPrerequisiteZone(prerequisite);
        // The raw pointers are turned into engine references one by one. An empty list gives a
        // zone without road segments.
        std::vector<engine::Ref<game::RoadSegment>> refs(segments.begin(), segments.end());
        zone.SetRoadSegments(std::move(refs));

        auto& stationObject = _app->CreateGameObject("Station " + name, &object.GetTransform());
        auto& place = stationObject.AddComponent<game::StationPlace>();
        place.SetStationData(std::move(station));
        zone.SetStationPlace(&place);

        auto& cloudObject = _app->CreateGameObject("Cloud " + name, &object.GetTransform());
        auto& cloud = cloudObject.AddComponent<engine::SkeletonAnimation>();
        auto cloudData = std::make_shared<engine::SkeletonData>();
        cloudData->Name = "cloud";
        cloudData->Animations = {{"IDLE", 1}, {"disapear", 1}};
        cloud.SetSkeletonData(cloudData);
        // The renderer is present but switched off, so the cloud stays undrawn until something
        // enables it.
        cloudObject.AddComponent<engine::SkeletonRenderer>().SetEnabled(false);
        zone.SetCloudAnimation(&cloud);

        // The order of AddZone calls is the order in which the gameplay manager receives the
        // zones.
        _zones.emplace_back(&zone);
        return zone;
    }

    // The zone must already have its station place, as one from AddZone does, because the place is
    // used without a null check.
    game::StationSlotItem& AddSlot(game::Zone& zone, engine::Vec3 stopPoint, game::RoadSegment* connected)
    {
        auto* place = zone.StationPlace();
        auto& object = _app->CreateGameObject("Slot", &place->GetTransform());
        object.GetTransform().SetPosition(stopPoint);
        auto& slot = object.AddComponent<game::StationSlotItem>();
        auto& stop = _app->CreateGameObject("CarStopPoint", &object.GetTransform());
        stop.GetTransform().SetPosition(stopPoint);
        slot.SetCarStopPoint(engine::Ref<engine::Transform>(&stop.GetTransform()));
        slot.SetConnectedRoadSegment(connected);
        // This is a copy of the place's list, so the setter below is what really adds the slot.
        // Earlier slots are kept, and the new one goes last.
        auto slots = place->StationSlotItem();
        slots.emplace_back(&slot);
        place->SetStationSlotItem(std::move(slots));
        return slot;
    }

    // A location is recorded twice: in its zone's list and in the list for the locations manager.
    // In a world without that manager the second list is simply not used.
    game::Location& AddLocation(game::Zone& zone, engine::Vec3 stopPoint, float problemDuration = 30)
    {
        auto& location = MakeLocation(*_app, stopPoint, false, problemDuration);
        auto locations = zone.Locations();
        locations.emplace_back(&location);
        zone.SetLocations(std::move(locations));
        _allLocations.emplace_back(&location);
        return location;
    }

    // The returned component lets a test flip Bought later and so have the area bought while the
    // game is running.
    TestAreaPlacement& AddArea(game::Zone& zone, bool bought)
    {
        auto& object = _app->CreateGameObject("Area");
        auto& area = object.AddComponent<TestAreaPlacement>();
        area.Bought = bought;
        zone.SetUnlockAreaPlacement(engine::Ref<game::IUnlockAreaPlacement>(&area));
        return area;
    }

    // The lists are set before EndBatch because objects wake when the batch closes; set
    // afterwards, they would be missing when the managers start.
    void Start()
    {
        _gameplay->SetZones(_zones);
        if (_locations)
            _locations->SetLocations(_allLocations);
        _app->EndBatch();
        _app->Step();
    }

    game::RoadManager& Roads() const { return *_roads; }
    game::GameplayManager& Gameplay() const { return *_gameplay; }
    game::LocationsManager* Locations() const { return _locations; }
    // Call this only once the slot has its car: the pointer is dereferenced unchecked.
    static game::Car& CarOf(const game::StationSlotItem& slot) { return *slot.Car(); }

private:
    // Borrowed, not owned. The objects behind the pointers below are created through this
    // application, so it has to outlive the world.
    engine::Application* _app;
    game::RoadManager* _roads = nullptr;
    game::GameplayManager* _gameplay = nullptr;
    game::LocationsManager* _locations = nullptr;
    std::vector<engine::Ref<game::Zone>> _zones;
    std::vector<engine::Ref<game::Location>> _allLocations;
};

} // namespace civic::test
