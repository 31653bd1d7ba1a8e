#pragma once

#include "engine/Math.hpp"
#include "game/stations/StationAnimationType.hpp"
#include "game/stations/StationData.hpp"
#include "game/city/AreaPlacementUnlockData.hpp"
#include "kit/GUID.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace civic::game {

/// The scene data of the city, as loaded from city.json: what the gameplay scene builder turns into
/// zones, station places, slots, locations, road segments and area placements. Cross references are
/// indices into this map's own lists (always in range once the loader accepted the map), so a copy
/// of the map stays self-contained. The city lies in the x–y plane in world units, +y up the screen;
/// z is 0 unless a file gave it.
struct CityMap {
    struct RoadSegmentData {
        /// Authored name, unique in the city ("r_3_4").
        std::string Id;
        engine::Vec3 Position;
        /// Directed: the segments a car may drive to from here, in authored order (indices into
        /// `CityMap::RoadSegments`).
        std::vector<std::size_t> Neighbors;
        /// The zone whose list holds the segment.
        std::size_t Zone = 0;
    };

    struct StationSlotData {
        game::StationAnimationType StationAnimationType = game::StationAnimationType::Station1;
        /// Where the slot building stands.
        engine::Vec3 Position;
        engine::Vec3 CarStopPoint;
        /// Index into `CityMap::RoadSegments`: where the slot's car joins the roads and returns to.
        std::size_t ConnectedRoadSegment = 0;
        engine::Vec3 CoinsSpawnPoint;
    };

    struct StationPlaceData {
        /// The station's content id ("recycling_1").
        std::string StationId;
        std::shared_ptr<const game::StationData> StationData;
        /// Where the station's main building (and its land sign while not bought) stands.
        engine::Vec3 Position;
        bool IsTutorialStation = false;
        /// In scene order; slot i is activated once the station's slot count exceeds i.
        std::vector<StationSlotData> StationSlotItem;
    };

    struct LocationData {
        /// Authored name, unique in the city.
        std::string Id;
        /// Where the house (and the problem marker) stands.
        engine::Vec3 Position;
        /// On a road segment of the location's zone or of a zone before it in its chain.
        engine::Vec3 CarStopPoint;
        float ProblemDuration = 30;
    };

    struct CloudData {
        /// Skeletal animation name; it plays "IDLE" looped and "disapear" once.
        std::string Animation;
        engine::Vec3 Position;
        /// Width and height the cloud covers, world units.
        engine::Vec2 Size;
    };

    struct ZoneData {
        /// Unique; upgrade items find their zone by it.
        std::string ZoneName;
        bool IsUnlockedByStart = false;
        /// Index of a zone earlier in `CityMap::Zones`.
        std::optional<std::size_t> PrerequisiteZone;
        /// Index into `CityMap::AreaPlacements`.
        std::optional<std::size_t> UnlockAreaPlacement;
        /// Present for every zone that is not unlocked by start.
        std::optional<CloudData> CloudAnimation;
        std::vector<engine::Vec3> HiddenObjectLocation;
        /// Indices into `CityMap::RoadSegments`, in authored order.
        std::vector<std::size_t> RoadSegments;
        StationPlaceData StationPlace;
        std::vector<LocationData> Locations;
    };

    /// The data asset of an area purchase together with its placement on the map.
    struct AreaPlacementData {
        std::string Id;
        /// Keys the saved purchase; never changes once shipped.
        kit::GUID Guid;
        /// The data asset built from the fields below (GUID, cost, icons, camera limit).
        std::shared_ptr<const game::AreaPlacementUnlockData> Data;
        double Cost = 0;
        std::string LockedIcon;
        std::string UnlockedIcon;
        /// Carried with the area; nothing in the game reads it.
        engine::Rect CameraLimit;
        /// Where the marker and its buy button stand.
        engine::Vec3 Position;
        /// Zone index whose station place the camera moves to after the purchase.
        std::size_t StationPlaceToGo = 0;
        /// Zone indices whose station places must be at their maximum level.
        std::vector<std::size_t> RequiredStationPlaces;
    };

    /// The values of the main world data and of the camera set-up around it.
    struct CameraData {
        engine::Vec3 PreviewCameraStart;
        engine::Vec3 PreviewCameraEnd;
        float TravelCameraZ = -10;
        float MinOrthographicSize = 1;
        float MaxOrthographicSize = 1;
        float OrthographicSize = 1;
        engine::Rect WorldLimit;
        engine::Vec3 TravelCameraPosition;
        engine::Rect DefaultWorldLimit;
        /// The limit area unlocking gives the camera at start.
        engine::Rect BigWorldLimit;
    };

    struct CarData {
        /// Art name of the car template every slot instantiates.
        std::string Template;
        /// World units per second.
        float InitialSpeed = 5;
    };

    CarData Car;
    CameraData Camera;
    std::vector<AreaPlacementData> AreaPlacements;
    /// In designer order; the second zone is the police station's.
    std::vector<ZoneData> Zones;
    /// Every segment of every zone, zones in order and each zone's segments in authored order.
    std::vector<RoadSegmentData> RoadSegments;
};

} // namespace civic::game
