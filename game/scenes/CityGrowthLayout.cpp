#include "game/scenes/CityGrowthLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/city/AreaOpenedLook.hpp"
#include "game/city/UnlockAreaPlacement.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationGrowthArt.hpp"
#include "game/stations/StationPlace.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace civic::game {
namespace {

using engine::Vec3;

/// A rectangle of the map, world units.
struct Box {
    float X0, Y0, X1, Y1;

    bool Overlaps(const Box& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
};

Box Around(Vec3 p, float halfWidth, float below, float above) { return {p.x - halfWidth, p.y - below, p.x + halfWidth, p.y + above}; }

// How far each thing on the map keeps the details off, world units. The station's picture is 2.4
// square; houses (1.1) stand on their position with the problem marker and its bar above; the area
// placement's price and buy button stand below and above its marker.
constexpr float RoadClearance = 0.45f;
constexpr float StationHalf = 1.35f;
constexpr float SlotHalf = 0.75f;
constexpr float StopHalf = 0.35f;
constexpr float HouseHalf = 0.7f;
constexpr float HouseBelow = 0.25f;
constexpr float HouseAbove = 2.0f;
constexpr float HidingHalf = 0.6f;
constexpr float AreaHalfWidth = 1.8f;
constexpr float AreaBelow = 1.5f;
constexpr float AreaAbove = 2.3f;
/// Candidate spots lie on a grid of this step; chosen ones keep this gap between their boxes.
constexpr float GridStep = 0.5f;
constexpr float SpotGap = 0.15f;
/// Off the world's edges, so that nothing stands half outside the map.
constexpr float EdgeMargin = 0.6f;
/// The first detail comes at this level at the earliest: a station just bought keeps its zone's look.
constexpr int FirstDetailLevel = 2;
/// The size of the marker it replaces, so that it covers only what the marker covered.
constexpr float OpenedAreaSize = 1.6f;

struct Kind {
    const char* Sprite;
    float Size;
};

/// What a zone gains, in the order it gains them: houses and trees among the details, so that the
/// zone looks lived in before it looks decorated. House pictures cycle with the zone.
constexpr Kind Kinds[CityGrowthLayout::MaxSpotsPerZone] = {
    {"house", 1.1f}, {"tree", 1.0f}, {"detail_flowers", 0.8f}, {"house", 1.1f},
    {"detail_lamp", 0.8f}, {"tree", 1.0f}, {"detail_bench", 0.8f}, {"detail_fountain", 1.0f}};
constexpr int HouseKinds = 6;

std::vector<Box> Taken(const CityMap& city)
{
    std::vector<Box> taken;
    for (const auto& segment : city.RoadSegments) {
        taken.push_back(Around(segment.Position, RoadClearance, RoadClearance, RoadClearance));
        for (std::size_t n : segment.Neighbors) {
            if (n >= city.RoadSegments.size())
                continue;
            const Vec3 a = segment.Position;
            const Vec3 b = city.RoadSegments[n].Position;
            // A diagonal link would take its whole bounding box; the city's roads run along the axes.
            taken.push_back({std::min(a.x, b.x) - RoadClearance, std::min(a.y, b.y) - RoadClearance,
                             std::max(a.x, b.x) + RoadClearance, std::max(a.y, b.y) + RoadClearance});
        }
    }
    for (const auto& zone : city.Zones) {
        taken.push_back(Around(zone.StationPlace.Position, StationHalf, StationHalf, StationHalf));
        for (const auto& slot : zone.StationPlace.StationSlotItem) {
            taken.push_back(Around(slot.Position, SlotHalf, SlotHalf, SlotHalf));
            taken.push_back(Around(slot.CarStopPoint, StopHalf, StopHalf, StopHalf));
            taken.push_back(Around(slot.CoinsSpawnPoint, StopHalf, StopHalf, StopHalf));
        }
        for (const auto& location : zone.Locations) {
            taken.push_back(Around(location.Position, HouseHalf, HouseBelow, HouseAbove));
            taken.push_back(Around(location.CarStopPoint, StopHalf, StopHalf, StopHalf));
        }
        for (const Vec3& hiding : zone.HiddenObjectLocation)
            taken.push_back(Around(hiding, HidingHalf, HidingHalf, HidingHalf));
    }
    for (const auto& area : city.AreaPlacements)
        taken.push_back(Around(area.Position, AreaHalfWidth, AreaBelow, AreaAbove));
    return taken;
}

/// The zone whose road is nearest to `p`, or none when the city has no roads.
std::optional<std::size_t> ZoneAt(const CityMap& city, Vec3 p)
{
    std::optional<std::size_t> nearest;
    float best = std::numeric_limits<float>::max();
    for (std::size_t z = 0; z < city.Zones.size(); ++z)
        for (std::size_t s : city.Zones[z].RoadSegments) {
            if (s >= city.RoadSegments.size())
                continue;
            const Vec3 r = city.RoadSegments[s].Position;
            const float d = (r.x - p.x) * (r.x - p.x) + (r.y - p.y) * (r.y - p.y);
            if (d < best) {
                best = d;
                nearest = z;
            }
        }
    return nearest;
}

Box SpotBox(Vec3 p, float size) { return {p.x - size / 2, p.y, p.x + size / 2, p.y + size}; }

} // namespace

std::vector<std::vector<CityGrowthLayout::Spot>> CityGrowthLayout::Spots(const CityMap& city)
{
    std::vector<std::vector<Spot>> spots(city.Zones.size());
    const std::vector<Box> taken = Taken(city);
    const engine::Rect& world = city.Camera.BigWorldLimit;

    // Every free grid point, with its zone.
    std::vector<std::vector<Vec3>> candidates(city.Zones.size());
    for (float y = world.y + EdgeMargin; y + 1.1f <= world.y + world.height - EdgeMargin; y += GridStep)
        for (float x = world.x + EdgeMargin + 0.55f; x + 0.55f <= world.x + world.width - EdgeMargin; x += GridStep) {
            const Vec3 p{x, y, 0};
            if (const auto zone = ZoneAt(city, p))
                candidates[*zone].push_back(p);
        }

    for (std::size_t z = 0; z < city.Zones.size(); ++z) {
        const auto& zone = city.Zones[z];
        const Vec3 station = zone.StationPlace.Position;
        auto& list = candidates[z];
        // Nearest the station first; ties by position, so the spots never depend on the order of a sort.
        std::stable_sort(list.begin(), list.end(), [station](const Vec3& a, const Vec3& b) {
            const float da = (a.x - station.x) * (a.x - station.x) + (a.y - station.y) * (a.y - station.y);
            const float db = (b.x - station.x) * (b.x - station.x) + (b.y - station.y) * (b.y - station.y);
            return da < db;
        });
        std::vector<Box> chosen;
        for (const Vec3& p : list) {
            if (spots[z].size() == MaxSpotsPerZone)
                break;
            const Kind& kind = Kinds[spots[z].size()];
            const Box box = SpotBox(p, kind.Size);
            const Box spaced{box.X0 - SpotGap, box.Y0 - SpotGap, box.X1 + SpotGap, box.Y1 + SpotGap};
            const auto overlaps = [&](const Box& other) { return spaced.Overlaps(other); };
            if (std::any_of(taken.begin(), taken.end(), overlaps) || std::any_of(chosen.begin(), chosen.end(), overlaps))
                continue;
            chosen.push_back(box);
            std::string sprite = kind.Sprite;
            if (sprite == "house")
                sprite += "_" + std::to_string((z + spots[z].size()) % HouseKinds + 1);
            spots[z].push_back({p, std::move(sprite), kind.Size, 0});
        }
        // Spread over the station's levels: the last detail a little before the maximum.
        const int maxLevel = zone.StationPlace.StationData ? zone.StationPlace.StationData->MaxLevel() : 1;
        const auto count = static_cast<int>(spots[z].size());
        for (int i = 0; i < count; ++i)
            spots[z][static_cast<std::size_t>(i)].FromLevel =
                std::max(FirstDetailLevel, static_cast<int>(std::lround(maxLevel * (i + 1.0) / (count + 1.0))));
    }
    return spots;
}

std::vector<std::string> CityGrowthLayout::StationSprites(const std::string& fractionId)
{
    std::vector<std::string> sprites{"station_" + fractionId};
    for (int stars = 1; stars <= StarPictures; ++stars)
        sprites.push_back("station_" + fractionId + "_star" + std::to_string(stars));
    return sprites;
}

void CityGrowthLayout::BuildZone(engine::Application& app, engine::Transform& zoneRoot,
                                 const std::vector<Spot>& spots, StationPlace& station, const std::string& fractionId)
{
    engine::GameObject& root = app.CreateGameObject("Growth", &zoneRoot);
    std::vector<StationGrowthArt::Detail> details;
    for (const Spot& spot : spots) {
        engine::GameObject& object = app.CreateGameObject(spot.Sprite, &root.GetTransform());
        object.GetTransform().SetPosition(spot.Position);
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(spot.Sprite);
        sprite.SetSize({spot.Size, spot.Size});
        sprite.SetSortingLayerName("Buildings");
        sprite.SetPivot({0.5f, 0});
        object.SetActive(false);
        details.push_back({&object, spot.FromLevel});
    }
    auto& growth = station.GetGameObject().AddComponent<StationGrowthArt>();
    growth.SetStationPlace(&station);
    // The bought building is the station's child named by the gameplay scene's builder.
    if (engine::Transform* unlocked = station.GetTransform().Find("Unlocked"))
        growth.SetBuilding(unlocked->GetGameObject().GetComponent<engine::SpriteRenderer>());
    growth.SetBuildingSprites(StationSprites(fractionId));
    growth.SetDetails(std::move(details));
}

void CityGrowthLayout::BuildOpenedAreas(engine::Application& app, const CityMap& city,
                                        const std::vector<UnlockAreaPlacement*>& placements,
                                        const std::vector<std::string>& fractionOfZone)
{
    engine::GameObject& root = app.CreateGameObject("OpenedAreas");
    for (std::size_t i = 0; i < placements.size() && i < city.AreaPlacements.size(); ++i) {
        const auto& area = city.AreaPlacements[i];
        if (!placements[i] || area.StationPlaceToGo >= fractionOfZone.size() || fractionOfZone[area.StationPlaceToGo].empty())
            continue;
        engine::GameObject& holder = app.CreateGameObject("Opened " + area.Id, &root.GetTransform());
        engine::GameObject& look = app.CreateGameObject("Arch", &holder.GetTransform());
        look.GetTransform().SetPosition(area.Position);
        auto& sprite = look.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite("area_opened_" + fractionOfZone[area.StationPlaceToGo]);
        sprite.SetSize({OpenedAreaSize, OpenedAreaSize});
        sprite.SetSortingLayerName("Buildings");
        look.SetActive(false);
        auto& opened = holder.AddComponent<AreaOpenedLook>();
        opened.SetPlacement(placements[i]);
        opened.SetLook(&look);
    }
}

} // namespace civic::game
