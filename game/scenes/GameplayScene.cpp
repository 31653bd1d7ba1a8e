#include "game/scenes/GameplayScene.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/world/SkeletonRenderer.hpp"
#include "engine/world/SortingLayer.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/camera/CameraAdjuster.hpp"
#include "game/camera/WorldData.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/cards/CardsInventory.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/chapters/UISceneUpgrades.hpp"
#include "game/rewards/UIVaultsPanel.hpp"
#include "game/content/ContentDatabase.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/offline/WelcomeBackMenu.hpp"
#include "game/cashfortrash/UITrashCash.hpp"
#include "game/cashfortrash/UITrashCashButton.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/hud/GameplayUI.hpp"
#include "game/hud/CoinFlightUI.hpp"
#include "game/hud/LevelProgressBarUI.hpp"
#include "game/hud/PayoutCoinFlight.hpp"
#include "game/hud/SaveWarningUI.hpp"
#include "game/hud/TopPanelUI.hpp"
#include "game/ads/DoubleIncomeRewardButton.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/scenes/SettingsLayout.hpp"
#include "game/input/CanvasRaycaster.hpp"
#include "game/input/EventSystemIntreruption.hpp"
#include "game/input/TouchableObject.hpp"
#include "game/scenes/BoostButtonLayout.hpp"
#include "game/scenes/AreaPlacementLayout.hpp"
#include "game/scenes/AudioVideoLayout.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/CashForTrashLayout.hpp"
#include "game/crates/NewHOChestButton.hpp"
#include "game/scenes/CrateBoardLayout.hpp"
#include "game/scenes/CityGrowthLayout.hpp"
#include "game/scenes/GameplayHudLayout.hpp"
#include "game/scenes/HiddenObjectsLayout.hpp"
#include "game/scenes/GameplaySceneArt.hpp"
#include "game/scenes/SceneUpgradesLayout.hpp"
#include "game/scenes/VaultsLayout.hpp"
#include "game/widgets/CurrencyExplosionAnimationUI.hpp"
#include "game/scenes/StationPanelLayout.hpp"
#include "game/scenes/WelcomeBackLayout.hpp"
#include "game/scenes/TaskPanelLayout.hpp"
#include "game/scenes/TutorialLayout.hpp"
#include "game/tutorial/ArrowBounce.hpp"
#include "game/tutorial/TutorialManager.hpp"
#include "game/scenes/UpgradesMenuLayout.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationPlaceCoinsAnimation.hpp"
#include "game/stations/StationSlotItem.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/stations/Car.hpp"
#include "game/traffic/CarAnimation.hpp"
#include "game/traffic/CarCapacityBar.hpp"
#include "game/traffic/CarProgressBar.hpp"
#include "game/traffic/Location.hpp"
#include "game/city/LocationsManager.hpp"
#include "game/traffic/RoadManager.hpp"
#include "game/traffic/Fleet.hpp"
#include "game/traffic/RoadSegment.hpp"
#include "game/city/UnlockAreaPlacement.hpp"
#include "game/city/UnlockAreas.hpp"
#include "game/city/Zone.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"
#include "kit/EventManager.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"
#include "kit/pooling/PoolObject.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using engine::Application;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// World sizes (units) of the small world-space widgets: bars over cars and houses, coin texts.
constexpr Vec2 CarProgressBarSize{0.9f, 0.12f};
constexpr Vec3 CarProgressBarOffset{0, 0.5f, 0};
constexpr Vec2 CarCapacityBarSize{0.1f, 0.4f};
constexpr Vec3 CarCapacityBarOffset{0.5f, 0, 0};
constexpr Vec2 CarBarsSize{1.2f, 1.2f};
constexpr Vec2 ProblemBarSize{1.0f, 0.12f};
constexpr Vec3 ProblemCanvasOffset{0, 0.75f, 0};
constexpr Vec2 ProblemIconSize{0.5f, 0.5f};
/// About 26 pixels of text at the default zoom on a 540×960 screen.
constexpr Vec2 CoinTextSize{2.1f, 0.66f};
constexpr Vec2 CoinIconSize{0.56f, 0.56f};
constexpr float CoinTextFontSize = 0.58f;
constexpr Color CoinPillShade = Color::Hex(0x1B2A40, 0.85f);
/// Coin texts rise by this much (world units) while they fade, slowly enough to be read.
constexpr float CoinTextRise = 0.6f;
constexpr float CoinTextFadeDuration = 1.6f;
constexpr Vec2 LandIconSize{1.2f, 1.2f};
constexpr Vec3 MarkerOffset{0, 1.1f, 0};
constexpr Vec2 StationSize{2.4f, 2.4f};
constexpr Vec2 BoxSize{1.2f, 1.2f};
constexpr float BoxHopHeight = 0.2f;
constexpr float BoxHopSpeed = 0.8f;
constexpr Vec2 MarkerSize{0.6f, 0.6f};

constexpr Vec2 HouseSize{1.1f, 1.1f};
constexpr int HouseKinds = 6;
/// The station's touch area, world units around its position.
constexpr Vec2 StationTouchSize{2.4f, 2.4f};

constexpr Color Grass = Color::Hex(0x8FD16A);
constexpr Color Kerb = Color::Hex(0xD4D8DF);
constexpr Color Asphalt = Color::Hex(0x5C6175);
/// Across the kerbs; the road tile's paved band is 152 of its 256 pixels, its asphalt 128.
constexpr float RoadWidth = 0.6f;
constexpr float RoadTileHeight = RoadWidth * 256.0f / 152.0f;
constexpr float AsphaltWidth = RoadTileHeight * 128.0f / 256.0f;
/// The tile's grass edges would cover a crossing road, so each piece stops short of the segments and
/// a paved patch fills the junction.
constexpr float RoadPieceInset = RoadWidth / 2;
constexpr float GroundTile = 3.5f;
/// World units per reference unit of the station panel: at the default zoom it is about the size
/// the overlay would give it, a little smaller so that it fits between the city's edges.
constexpr float PanelWorldScale = 0.0058f;
/// Over the city's own canvas (bars, signs, coin texts).
constexpr int PanelCanvasOrder = 10;
constexpr Color BarTrack = Color::Hex(0x1B1B1B, 0.6f);
constexpr Color ProgressFill = Color::Hex(0x4CD08A);
constexpr Color CapacityEmpty = Color::Hex(0x9E9E9E);
constexpr Color CapacityFull = Color::Hex(0xF2B233);
constexpr Color ProblemFill = Color::Hex(0xE5533C);
constexpr Color CoinInk = Color::Hex(0xFFD166);
/// A coin on its way to the cash counter, in reference units of the HUD.
constexpr Vec2 FlyingCoinSize{72, 72};

GameObject& Child(Transform& parent, std::string name, Vec3 worldPosition)
{
    GameObject& object = parent.GetGameObject().App().CreateGameObject(std::move(name), &parent);
    object.GetTransform().SetPosition(worldPosition);
    return object;
}

/// A UI element of `size` world units at `localPosition` (from the parent's centre).
GameObject& WorldElement(Transform& parent, std::string name, Vec3 localPosition, Vec2 size)
{
    GameObject& object =
        parent.GetGameObject().App().CreateGameObjectWith<engine::RectTransform>(std::move(name), &parent);
    auto* rect = object.GetTransformAs<engine::RectTransform>();
    rect->SetSizeDelta(size);
    object.GetTransform().SetLocalPosition(localPosition);
    return object;
}

/// A canvas placed in the city and seen through the main camera, for the UI that stands on the map
/// (bars over cars and houses, signs, coin texts); its local units are world units.
GameObject& WorldCanvas(Transform& parent, std::string name, Vec3 localPosition, Vec2 size)
{
    GameObject& object =
        parent.GetGameObject().App().CreateGameObjectWith<engine::RectTransform>(std::move(name), &parent);
    object.AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    object.GetTransformAs<engine::RectTransform>()->SetSizeDelta(size);
    object.GetTransform().SetLocalPosition(localPosition);
    return object;
}

engine::SpriteRenderer& Sprite(GameObject& object, std::string sprite, Vec2 size, std::string_view layer,
                               Vec2 pivot = {0.5f, 0.5f})
{
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSize(size);
    renderer.SetSortingLayerName(layer);
    renderer.SetPivot(pivot);
    return renderer;
}

void DrawSkeleton(GameObject& object, std::string_view layer, Vec2 pivot = {0.5f, 0.5f})
{
    auto& renderer = object.AddComponent<engine::SkeletonRenderer>();
    renderer.SetSortingLayerName(layer);
    renderer.SetPivot(pivot);
}

engine::Image& WorldImage(Transform& parent, std::string name, Vec3 localPosition, Vec2 size, Color color,
                          std::string sprite = {})
{
    auto& image = WorldElement(parent, std::move(name), localPosition, size).AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(false);
    return image;
}

/// A bar: a dark track under a fill image that its fill amount cuts; returns the fill image.
engine::Image& Bar(Transform& parent, Vec2 size, Color fill, engine::FillMethod method)
{
    WorldImage(parent, "Track", {}, size, BarTrack);
    auto& image = WorldImage(parent, "Fill", {}, size, fill);
    image.SetFillMethod(method);
    image.SetFillOrigin(0);
    return image;
}

std::shared_ptr<const engine::SkeletonData> Skeleton(Application& app, std::string_view name)
{
    auto found = app.Resources().LoadAll<const engine::SkeletonData>(engine::SkeletonResourcePath(name));
    return found.empty() ? nullptr : found.front();
}

engine::SkeletonAnimation& Animated(GameObject& object, std::shared_ptr<const engine::SkeletonData> data)
{
    auto& animation = object.AddComponent<engine::SkeletonAnimation>();
    animation.SetSkeletonData(std::move(data));
    return animation;
}

engine::Prefab CarTemplate(const std::string& name, std::shared_ptr<const engine::SkeletonData> body)
{
    return engine::Prefab(name, [body](GameObject& root) {
        Transform& car = root.GetTransform();
        auto& bodyAnimation = Animated(root, body);
        DrawSkeleton(root, "Cars");
        auto& carAnimation = root.AddComponent<CarAnimation>();
        carAnimation.SetBodyAnimation(&bodyAnimation);

        // One canvas carries both bars: every canvas costs the UI passes a walk of its own.
        GameObject& bars = WorldCanvas(car, "Bars", {}, CarBarsSize);
        GameObject& progressObject =
            WorldElement(bars.GetTransform(), "ProgressBar", CarProgressBarOffset, CarProgressBarSize);
        progressObject.AddComponent<engine::CanvasGroup>();
        auto& utilities = progressObject.AddComponent<kit::CanvasGroupUtilities>();
        auto& progress = progressObject.AddComponent<CarProgressBar>();
        progress.SetProgressBar(&Bar(progressObject.GetTransform(), CarProgressBarSize, ProgressFill,
                                     engine::FillMethod::Horizontal));
        progress.SetCanvasGroupUtilities(&utilities);

        GameObject& capacityObject =
            WorldElement(bars.GetTransform(), "CapacityBar", CarCapacityBarOffset, CarCapacityBarSize);
        auto& capacity = capacityObject.AddComponent<CarCapacityBar>();
        capacity.SetCapacityBar(
            &Bar(capacityObject.GetTransform(), CarCapacityBarSize, CapacityEmpty, engine::FillMethod::Vertical));
        capacity.SetDefaultColor(CapacityEmpty);
        capacity.SetFullColor(CapacityFull);

        auto& component = root.AddComponent<Car>();
        component.SetProgressBar(&progress);
        component.SetCapacityBar(&capacity);
        component.SetCarAnimation(&carAnimation);
    });
}

/// A payout's coin text: the amount beside a coin on a dark pill, big enough to read at the default
/// zoom, which sends coins to the cash counter as it starts.
engine::Prefab CoinsTemplate(Ref<CoinFlightUI> flight)
{
    return engine::MakeUiPrefab("Coins", [flight](GameObject& root) {
        auto& rect = *root.GetTransformAs<engine::RectTransform>();
        rect.SetSizeDelta(CoinTextSize);
        auto& group = root.AddComponent<engine::CanvasGroup>();
        auto& pill = WorldImage(rect, "Pill", {}, CoinTextSize, CoinPillShade);
        WorldImage(pill.GetTransform(), "Coin", {-CoinTextSize.x / 2 + CoinIconSize.x / 2 + 0.04f, 0, 0}, CoinIconSize,
                   Color::White(), "icon_cash");
        auto& textObject = WorldElement(pill.GetTransform(), "Amount", {CoinIconSize.x / 2, 0, 0},
                                        {CoinTextSize.x - CoinIconSize.x, CoinTextSize.y});
        auto& text = textObject.AddComponent<engine::Text>();
        text.SetFontSize(CoinTextFontSize);
        text.SetBold(true);
        text.SetColor(CoinInk);
        text.SetRaycastTarget(false);
        auto& coins = root.AddComponent<StationPlaceCoinsAnimation>();
        coins.SetCanvasGroup(&group);
        coins.SetText(&text);
        coins.SetMoveDistance(CoinTextRise);
        coins.SetFadeDuration(CoinTextFadeDuration);
        root.AddComponent<PayoutCoinFlight>().SetFlight(flight);
    });
}

kit::PoolTemplate CashExplosionTemplate(std::shared_ptr<const engine::SkeletonData> art)
{
    return std::make_shared<const engine::Prefab>(
        engine::MakeUiPrefab("CashExplosionAnimation", [art](GameObject& root) {
            root.GetTransformAs<engine::RectTransform>()->SetSizeDelta({260, 260});
            auto& image = root.AddComponent<engine::Image>();
            image.SetSprite("coin_burst");
            image.SetRaycastTarget(false);
            auto& poolObject = root.AddComponent<kit::PoolObject>();
            auto& explosion = root.AddComponent<CurrencyExplosionAnimationUI>();
            explosion.SetPoolObject(&poolObject);
            explosion.SetEffectArt(&Animated(root, art));
        }));
}

/// The scene under construction: the objects made so far, by the city map's indices.
class SceneBuilder {
public:
    SceneBuilder(Application& app, const ContentDatabase& content) : _app(app), _content(content), _city(content.City)
    {
    }

    void Build()
    {
        GameplaySceneArt::Register(_app, _content);
        BuildManagers();
        BuildCamera();
        BuildAreaPlacements();
        BuildZones();
        BuildUi();
        WireManagers();
    }

private:
    void BuildManagers()
    {
        // The bus survives scene loads; a second one would only remove itself with a warning.
        if (!kit::EventManager::HasInstance())
            _app.CreateGameObject("EventManager").AddComponent<kit::EventManager>();
        _gameplay = &_app.CreateGameObject("GameplayManager").AddComponent<GameplayManager>();
        _app.CreateGameObject("RoadManager").AddComponent<RoadManager>();
        _locations = &_app.CreateGameObject("LocationsManager").AddComponent<LocationsManager>();
        _pools = &_app.CreateGameObject("ObjectsPoolManager").AddComponent<kit::ObjectsPoolManager>();
        _app.CreateGameObject("CanvasRaycaster").AddComponent<CanvasRaycaster>();
        _app.CreateGameObject("EventSystemIntreruption").AddComponent<EventSystemIntreruption>();
        if (!_content.Cards.empty()) {
            auto& inventory = _app.CreateGameObject("CardsInventory").AddComponent<CardsInventory>();
            std::vector<std::shared_ptr<const CardConfig>> configs;
            for (const auto& card : _content.Cards)
                configs.push_back(card.Asset);
            inventory.SetCardConfigs(std::move(configs));
            inventory.SetStartupCards(_content.StartupCards);
        }
        // Made before the slots, whose coin texts send coins through it; wired with the HUD.
        _coinFlight = &_app.CreateGameObject("CoinFlight").AddComponent<CoinFlightUI>();
    }

    void BuildCamera()
    {
        const auto& camera = _city.Camera;
        GameObject& object = _app.CreateGameObject("Main Camera");
        object.GetTransform().SetPosition({camera.PreviewCameraEnd.x, camera.PreviewCameraEnd.y, camera.TravelCameraZ});
        auto& component = object.AddComponent<engine::Camera>();
        component.SetTag(std::string(engine::Camera::MainCameraTag));
        component.SetOrthographicSize(camera.OrthographicSize);
        component.SetBackgroundColor(Grass);
        _mainCamera = &component;

        // Gestures only edit the shared record; the controller beside them clamps it and moves the
        // camera, so both sit on the camera's own object.
        auto& controller = object.AddComponent<WorldMapCameraController>();
        controller.SetTrevelCamera(&component);
        controller.SetTravelCameraZ(camera.TravelCameraZ);
        controller.SetCameraDefaultSize(camera.OrthographicSize);
        auto& gestures = object.AddComponent<WorldMapCameraPinchZoom>();
        auto& adjuster = object.AddComponent<CameraAdjuster>();
        adjuster.SetCamera(&component);
        adjuster.SetWorldMapCameraInputHandler(&gestures);
        _cameraAdjuster = &adjuster;

        auto world = std::make_shared<WorldData>();
        world->MinOrthographicSize = camera.MinOrthographicSize;
        world->MaxOrthographicSize = camera.MaxOrthographicSize;
        world->OrthographicSize = camera.OrthographicSize;
        world->WorldLimit = camera.WorldLimit;
        world->TravelCameraPosition = camera.TravelCameraPosition;
        _worldData = std::move(world);
    }

    void BuildAreaPlacements() { _areas = AreaPlacementLayout::BuildPlacements(_app, _city); }

    void BuildZones()
    {
        // The UI that stands still on the map (problem bars, land signs, coin texts) shares one canvas
        // over the whole city.
        const engine::Rect& world = _city.Camera.BigWorldLimit;
        GameObject& canvas = WorldCanvas(_app.CreateGameObject("City").GetTransform(), "CityCanvas", {},
                                         {world.width, world.height});
        canvas.GetTransform().SetPosition({world.x + world.width / 2, world.y + world.height / 2, 0});
        _cityCanvas = canvas.GetTransformAs<engine::RectTransform>();

        for (const auto& zone : _city.Zones) {
            GameObject& object = _app.CreateGameObject("Zone " + zone.ZoneName);
            _zoneObjects.push_back(&object);
            _zones.push_back(&object.AddComponent<Zone>());
        }
        _growthSpots = CityGrowthLayout::Spots(_city);
        BuildRoadSegments();
        BuildGround();
        BuildRoadArt();
        for (std::size_t i = 0; i < _city.Zones.size(); ++i)
            BuildZone(i);
        std::vector<std::string> fractionOfZone;
        for (const auto& zone : _city.Zones)
            fractionOfZone.push_back(FractionId(zone.StationPlace.StationData->FractionConfig().get()));
        CityGrowthLayout::BuildOpenedAreas(_app, _city, _areas, fractionOfZone);
    }

    void BuildRoadSegments()
    {
        std::vector<Transform*> roadsOf;
        for (GameObject* zone : _zoneObjects)
            roadsOf.push_back(&_app.CreateGameObject("Roads", &zone->GetTransform()).GetTransform());
        for (const auto& data : _city.RoadSegments) {
            GameObject& object = Child(*roadsOf[data.Zone], data.Id, data.Position);
            _segments.push_back(&object.AddComponent<RoadSegment>());
        }
        for (std::size_t i = 0; i < _city.RoadSegments.size(); ++i) {
            std::vector<Ref<RoadSegment>> neighbors;
            for (std::size_t n : _city.RoadSegments[i].Neighbors)
                neighbors.emplace_back(_segments[n]);
            _segments[i]->SetNeighbors(std::move(neighbors));
        }
    }

    void BuildGround()
    {
        GameObject& root = _app.CreateGameObject("Ground");
        const engine::Rect& world = _city.Camera.BigWorldLimit;
        // One tile past every edge, so zooming out at a limit never shows the bare clear colour.
        for (float y = world.y - GroundTile; y < world.y + world.height + GroundTile; y += GroundTile)
            for (float x = world.x - GroundTile; x < world.x + world.width + GroundTile; x += GroundTile)
                Sprite(Child(root.GetTransform(), "Grass", {x, y, 0}), "grass", {GroundTile, GroundTile},
                       "Background", {0, 0});
    }

    void BuildRoadArt()
    {
        GameObject& root = _app.CreateGameObject("RoadArt");
        const auto& segments = _city.RoadSegments;
        for (std::size_t a = 0; a < segments.size(); ++a) {
            const Vec3 from = segments[a].Position;
            Paving(root, from, 0, {RoadWidth, RoadWidth}, Kerb, 1);
            Paving(root, from, 0, {AsphaltWidth, AsphaltWidth}, Asphalt, 2);
            for (std::size_t b : segments[a].Neighbors) {
                // Links are directed; a two-way street is drawn once.
                const auto& back = segments[b].Neighbors;
                if (b < a && std::find(back.begin(), back.end(), a) != back.end())
                    continue;
                const Vec3 to = segments[b].Position;
                const Vec2 along{to.x - from.x, to.y - from.y};
                const float length = std::sqrt(along.x * along.x + along.y * along.y) - 2 * RoadPieceInset;
                if (length <= 0)
                    continue;
                const float angle = std::atan2(along.y, along.x) * 180.0f / 3.14159265f;
                GameObject& piece = Child(root.GetTransform(), "Road", (from + to) * 0.5f);
                piece.GetTransform().SetEulerAngles({0, 0, angle});
                Sprite(piece, "road_straight", {length, RoadTileHeight}, "Roads");
                // Asphalt across the patch's kerb towards each end, so the kerb runs only where no road leaves.
                const Vec3 stub = Vec3{along.x, along.y, 0} * (RoadPieceInset / 2 / (length + 2 * RoadPieceInset));
                Paving(root, from + stub, angle, {RoadPieceInset, AsphaltWidth}, Asphalt, 2);
                Paving(root, to - stub, angle, {RoadPieceInset, AsphaltWidth}, Asphalt, 2);
            }
        }
    }

    /// A flat paved rectangle over the road tiles (order 0 on the Roads layer); asphalt goes over kerb.
    void Paving(GameObject& root, Vec3 centre, float angle, Vec2 size, Color color, int order)
    {
        GameObject& object = Child(root.GetTransform(), "Junction", centre);
        object.GetTransform().SetEulerAngles({0, 0, angle});
        auto& paving = Sprite(object, {}, size, "Roads");
        paving.SetColor(color);
        paving.SetSortingOrder(order);
    }

    void BuildZone(std::size_t index)
    {
        const CityMap::ZoneData& data = _city.Zones[index];
        Zone& zone = *_zones[index];
        Transform& root = _zoneObjects[index]->GetTransform();

        zone.SetZoneName(data.ZoneName);
        zone.SetIsUnlockedByStart(data.IsUnlockedByStart);
        if (data.PrerequisiteZone)
            zone.SetPrerequisiteZone(_zones[*data.PrerequisiteZone]);
        if (data.UnlockAreaPlacement)
            zone.SetUnlockAreaPlacement(_areas[*data.UnlockAreaPlacement]);

        std::vector<Ref<RoadSegment>> roads;
        for (std::size_t s : data.RoadSegments)
            roads.emplace_back(_segments[s]);
        zone.SetRoadSegments(std::move(roads));

        StationPlace& station = BuildStationPlace(root, data.StationPlace);
        zone.SetStationPlace(&station);
        CityGrowthLayout::BuildZone(_app, root, _growthSpots[index], station,
                                    FractionId(data.StationPlace.StationData->FractionConfig().get()));
        zone.SetUpgradesItemDataContainer(_content.FindUpgradesContainerOfZone(data.ZoneName));

        GameObject& locationsRoot = _app.CreateGameObject("Locations", &root);
        std::vector<Ref<Location>> locations;
        for (const auto& location : data.Locations) {
            Location& built = BuildLocation(locationsRoot.GetTransform(), location, _allLocations.size());
            locations.emplace_back(&built);
            _allLocations.emplace_back(&built);
        }
        zone.SetLocations(std::move(locations));

        if (data.CloudAnimation) {
            GameObject& cloud = Child(root, "Cloud", data.CloudAnimation->Position);
            cloud.GetTransform().SetLocalScale({data.CloudAnimation->Size.x, data.CloudAnimation->Size.y, 1});
            zone.SetCloudAnimation(&Animated(cloud, Skeleton(_app, data.CloudAnimation->Animation)));
            DrawSkeleton(cloud, "Clouds");
        }

        GameObject& hidingRoot = _app.CreateGameObject("HiddenObjectLocations", &root);
        std::vector<Ref<Transform>> hiding;
        for (std::size_t i = 0; i < data.HiddenObjectLocation.size(); ++i)
            hiding.emplace_back(&Child(hidingRoot.GetTransform(), "HidingPlace " + std::to_string(i + 1),
                                       data.HiddenObjectLocation[i])
                                     .GetTransform());
        zone.SetHiddenObjectLocation(std::move(hiding));
    }

    StationPlace& BuildStationPlace(Transform& zoneRoot, const CityMap::StationPlaceData& data)
    {
        GameObject& object = Child(zoneRoot, "StationPlace " + data.StationId, data.Position);
        Transform& root = object.GetTransform();
        auto& station = object.AddComponent<StationPlace>();
        station.SetStationData(data.StationData);
        station.SetIsTutorialStation(data.IsTutorialStation);

        // The looks start as a station not yet bought shows them; Initialize sets them from the save.
        // The locked look is the land sign, an image, so it stands on the city's canvas.
        GameObject& locked = WorldElement(*_cityCanvas, "Locked " + data.StationId, {}, LandIconSize);
        locked.GetTransform().SetPosition(data.Position);
        station.SetLandTrashIcon(&WorldImage(locked.GetTransform(), "LandTrashIcon", {}, LandIconSize, Color::White()));
        GameObject& unlocked = Child(root, "Unlocked", data.Position);
        Sprite(unlocked, "station_" + FractionId(data.StationData->FractionConfig().get()), StationSize, "Buildings");
        unlocked.SetActive(false);
        GameObject& box = Child(root, "OpeningBox", data.Position);
        Sprite(box, "station_box", BoxSize, "Buildings");
        // Nothing else says that the box wants a tap: it hops while it waits.
        auto& hop = box.AddComponent<ArrowBounce>();
        hop.SetBounceHeight(BoxHopHeight);
        hop.SetBounceSpeed(BoxHopSpeed);
        box.SetActive(false);
        GameObject& lockedImage = Child(root, "LockedImage", data.Position);
        Sprite(lockedImage, "station_locked", StationSize, "Buildings");
        lockedImage.SetActive(false);
        GameObject& buyMarker = Child(root, "LockedNotification", data.Position + MarkerOffset);
        Sprite(buyMarker, "icon_cash", MarkerSize, "Overlay");
        buyMarker.SetActive(false);
        GameObject& upgradeMarker = Child(root, "UnlockedNotification", data.Position + MarkerOffset);
        // The arrow art points down; the upgrade marker points up.
        Sprite(upgradeMarker, "icon_arrow", MarkerSize, "Overlay").SetFlipY(true);
        upgradeMarker.SetActive(false);
        station.SetLocked(&locked);
        station.SetUnlocked(&unlocked);
        station.SetOpeningBox(&box);
        station.SetLockedImage(&lockedImage);
        station.SetLockedNotification(&buyMarker);
        station.SetUnlockedNotification(&upgradeMarker);
        // Beside the box, not on it: hiding the box as it opens would cut its own sound short.
        station.SetBoxAppearSource(&BoxSound(root, "BoxAppearSound", _content.Media.BoxAppear));
        station.SetBoxOpenSource(&BoxSound(root, "BoxOpenSound", _content.Media.BoxOpen));
        // Switched on by Initialize; what a tap on it does belongs to touch input.
        auto& touchArea = object.AddComponent<engine::BoxCollider2D>();
        touchArea.SetSize(StationTouchSize);
        touchArea.SetEnabled(false);
        station.SetTouchCollider(&touchArea);
        object.AddComponent<TouchableObject>().OnTouch().Add(
            engine::Delegate<void()>(&station, &StationPlace::OnStationTouched));

        std::vector<Ref<StationSlotItem>> slots;
        for (std::size_t i = 0; i < data.StationSlotItem.size(); ++i)
            slots.emplace_back(&BuildSlot(root, data.StationId, data.StationSlotItem[i], i));
        station.SetStationSlotItem(std::move(slots));
        return station;
    }

    engine::AudioSource& BoxSound(Transform& stationRoot, std::string name,
                                  std::shared_ptr<const engine::AudioClip> clip)
    {
        auto& source = _app.CreateGameObject(std::move(name), &stationRoot).AddComponent<engine::AudioSource>();
        source.SetOutputAudioMixerGroup(engine::AudioGroup::Effects);
        source.SetClip(std::move(clip));
        return source;
    }

    StationSlotItem& BuildSlot(Transform& stationRoot, const std::string& stationId, const CityMap::StationSlotData& data,
                               std::size_t index)
    {
        GameObject& object = Child(stationRoot, "Slot " + std::to_string(index + 1), data.Position);
        // Slots beyond the station's slot count wait switched off until a star opens them.
        object.SetActive(false);
        Transform& root = object.GetTransform();
        auto& slot = object.AddComponent<StationSlotItem>();
        slot.SetStationAnimationType(data.StationAnimationType);

        GameObject& building = Child(root, "Building", data.Position);
        slot.SetBuildingAnimation(
            &Animated(building, Skeleton(_app, GameplaySceneArt::SlotBuildingSkeleton(data.StationAnimationType))));
        DrawSkeleton(building, "Buildings");
        slot.SetCarStopPoint(&Child(root, "CarStopPoint", data.CarStopPoint).GetTransform());
        slot.SetConnectedRoadSegment(_segments[data.ConnectedRoadSegment]);
        GameObject& coins =
            WorldElement(*_cityCanvas, "CoinsSpawnPoint " + stationId + " " + std::to_string(index + 1), {}, CoinTextSize);
        coins.GetTransform().SetPosition(data.CoinsSpawnPoint);
        slot.SetCoinsSpawnPoint(&coins.GetTransform());
        slot.SetCoinsAnimationTemplate(CoinsTemplate(_coinFlight));
        return slot;
    }

    /// `index` counts the locations of the whole city and picks the house drawn there.
    Location& BuildLocation(Transform& parent, const CityMap::LocationData& data, std::size_t index)
    {
        GameObject& object = Child(parent, "Location " + data.Id, data.Position);
        Transform& root = object.GetTransform();
        Sprite(object, "house_" + std::to_string(index % HouseKinds + 1), HouseSize, "Buildings", {0.5f, 0});
        auto& location = object.AddComponent<Location>();
        location.SetCarStopPoint(&Child(root, "CarStopPoint", data.CarStopPoint).GetTransform());
        location.SetProblemDuration(data.ProblemDuration);
        location.SetIsUnlocked(false);

        GameObject& canvas = WorldElement(*_cityCanvas, "ProblemCanvas " + data.Id, {}, ProblemBarSize);
        canvas.GetTransform().SetPosition(data.Position + ProblemCanvasOffset);
        location.SetProblemCanvas(&canvas);
        location.SetDurationBar(&Bar(canvas.GetTransform(), ProblemBarSize, ProblemFill, engine::FillMethod::Horizontal));
        location.SetProblemIcon(
            &WorldImage(canvas.GetTransform(), "ProblemIcon", {0, ProblemIconSize.y, 0}, ProblemIconSize, Color::White()));

        // The fraction of each problem brings its own animation data; the marker has none until then.
        GameObject& marker = Child(root, "ProblemAnimation", data.Position);
        location.SetProblemAnimation(&marker.AddComponent<engine::SkeletonAnimation>());
        // The marker's tail points down at the spot.
        DrawSkeleton(marker, "Effects", {0.5f, 0});
        return location;
    }

    void BuildUi()
    {
        GameObject& canvasObject = _app.CreateGameObjectWith<engine::RectTransform>("GameplayCanvas");
        canvasObject.AddComponent<engine::Canvas>();
        auto& canvas = *canvasObject.GetTransformAs<engine::RectTransform>();
        _hud = GameplayHudLayout::Build(canvas);
        // Over the top panel, where the coins land, and under the pop-ups built after it.
        auto& coinLayer = engine::CreateRect(canvas, "CoinFlightLayer");
        engine::StretchToParent(coinLayer);
        _coinFlight->SetElements({&coinLayer, _hud.CashIcon, engine::MakeUiPrefab("FlyingCoin", [](GameObject& coin) {
                                      coin.GetTransformAs<engine::RectTransform>()->SetSizeDelta(FlyingCoinSize);
                                      auto& image = coin.AddComponent<engine::Image>();
                                      image.SetSprite("icon_cash");
                                      image.SetPreserveAspect(true);
                                      image.SetRaycastTarget(false);
                                  })});
        auto& boost = BoostButtonLayout::Build(_app, canvas);
        _welcomeBackMenu = &WelcomeBackLayout::Build(_app);
        _tasks = TaskPanelLayout::Build(_app, canvas, _content.Tasks,
                                        Skeleton(_app, GameplaySceneArt::TaskRewardSkeleton));
        const AudioVideoLayout::Built media = AudioVideoLayout::Build(_app, canvas, _content.Media, *_gameplay);
        std::vector<GameObject*> collectionButtons;
        if (!_content.Cards.empty()) {
            const auto vaults = VaultsLayout::Build(_app, canvas, static_cast<int>(_content.Cards.size()),
                                                    _content.AbilityDescriptions);
            _vaults = vaults.Panel;
            collectionButtons.push_back(vaults.Button);
        }
        if (_content.Chapters) {
            const auto book = SceneUpgradesLayout::Build(_app, canvas, *_content.Chapters, _hud.TopPanel);
            _sceneUpgrades = book.Panel;
            collectionButtons.push_back(book.Button);
        }

        // The station panel is a pop-up standing on the map at its station, so the camera can pan
        // to fit it; its canvas covers the city in reference units scaled down to world units.
        const engine::Rect& world = _city.Camera.BigWorldLimit;
        GameObject& panelCanvasObject = _app.CreateGameObjectWith<engine::RectTransform>("StationPanelCanvas");
        auto& panelCanvas = panelCanvasObject.AddComponent<engine::Canvas>();
        panelCanvas.SetRenderMode(engine::CanvasRenderMode::WorldSpace);
        panelCanvas.SetSortingOrder(PanelCanvasOrder);
        auto& panelRect = *panelCanvasObject.GetTransformAs<engine::RectTransform>();
        panelRect.SetSizeDelta({world.width / PanelWorldScale, world.height / PanelWorldScale});
        panelRect.SetPosition({world.x + world.width / 2, world.y + world.height / 2, 0});
        panelRect.SetLocalScale({PanelWorldScale, PanelWorldScale, 1});
        _stationPanel = &StationPanelLayout::Build(panelRect);
        panelCanvasObject.AddComponent<GameplayUI>().SetStationPanelUI(_stationPanel);

        // The cash explosion plays over the panel, so its idle copies wait on the same canvas.
        auto& effects = engine::CreateRect(panelRect, "Effects");
        kit::InitialPoolDescription cash;
        cash.PoolName = StationPanelUI::CashExplosionPoolName;
        cash.PoolSize = GameplayScene::CashExplosionPoolSize;
        cash.Template = CashExplosionTemplate(Skeleton(_app, GameplaySceneArt::CashExplosionSkeleton));
        cash.Parent = &effects;
        _shop = UpgradesMenuLayout::Build(canvas, CashExplosionTemplate(Skeleton(_app, GameplaySceneArt::CashExplosionSkeleton)));
        panelCanvasObject.GetComponent<GameplayUI>()->SetUpgradesItemMenuUI(_shop.Menu);
        _pools->SetInitialPoolsDescriptions({cash, _shop.CashExplosionPool});

        // The highlight it builds waits for the guided events, which frame their elements with it.
        _tutorial = TutorialLayout::Build(_app, {.Content = &_content.Tutorial,
                                     .MainCamera = _mainCamera,
                                     .Fleet = &_gameplay->Fleet(),
                                     .TopPanel = _hud.TopPanel,
                                     .LevelBar = _hud.LevelProgressBar,
                                     .MusicToggle = media.Toggle,
                                     .BoostButton = &boost,
                                     .ShopButton = _shop.ShopButton,
                                     .TaskPanel = _tasks.Panel,
                                     .StationPanel = _stationPanel,
                                     .Shop = _shop.Menu,
                                     .Videos = media.Videos,
                                     .WelcomeBack = _welcomeBackMenu,
                                     .Zones = _zones});
        std::vector<engine::Component*> miniGameButtons;
        BuildMiniGames(canvas, *panelCanvasObject.GetComponent<GameplayUI>(), miniGameButtons);
        // The book's and the vaults' buttons come with the gems and stars they spend.
        if (_tutorial.Manager) {
            auto elements = _tutorial.Manager->GetElements();
            for (GameObject* button : collectionButtons)
                elements.TopPanelChildren.emplace_back(button);
            _tutorial.Manager->SetElements(std::move(elements));
        }
        const SettingsLayout::Built settings = BuildSettings(canvas, media.Toggle);
        // The station panel opens clear of every control of the HUD, so that no tap meant for the
        // panel lands on one (the boost button starts a video).
        std::vector<Ref<engine::RectTransform>> hud;
        std::vector<engine::Component*> covering{_hud.TopPanel,   _hud.LevelProgressBar, _hud.SaveWarning,
                                                 &boost,          media.Toggle,          settings.Button,
                                                 _tasks.TaskButton, _shop.ShopButton};
        covering.insert(covering.end(), miniGameButtons.begin(), miniGameButtons.end());
        for (engine::Component* element : covering)
            if (element)
                hud.emplace_back(element->GetGameObject().GetTransformAs<engine::RectTransform>());
        // The book's and the vaults' buttons stand over the map's lower left like the tasks button.
        for (GameObject* button : collectionButtons)
            if (button)
                hud.emplace_back(button->GetTransformAs<engine::RectTransform>());
        _cameraAdjuster->SetCoveringElements(std::move(hud));
    }

    SettingsLayout::Built BuildSettings(engine::RectTransform& canvas, SoundToggle* musicToggle)
    {
        SettingsLayout::Links links;
        links.Gameplay = _gameplay;
        links.MusicToggle = musicToggle;
        for (const auto& fraction : _content.Fractions)
            if (fraction.Asset)
                links.FractionNames.push_back(fraction.Asset->Name());
        // A replaced save starts the gameplay again, as a launch on it would (the boot scene's work, the
        // ads service and its listeners, is the host's and stays).
        links.Restart = [&app = _app] { app.LoadScene(GameplaySceneIndex); };
        links.NotationChanged = [topPanel = engine::Ref<TopPanelUI>(_hud.TopPanel)] {
            if (auto* panel = topPanel.Get())
                panel->Refresh();
        };
        return SettingsLayout::Build(_app, canvas, std::move(links));
    }

    /// Over the rest of the gameplay canvas; each only when the content has it. Adds the HUD buttons
    /// it makes (the crate board's chest, cash for trash) to `hudButtons`.
    void BuildMiniGames(engine::RectTransform& canvas, GameplayUI& gameplayUi, std::vector<engine::Component*>& hudButtons)
    {
        // The mini-games' HUD buttons lie under the event's full-screen panels.
        auto& buttons = engine::CreateRect(canvas, "MiniGameButtons");
        engine::StretchToParent(buttons);
        HiddenObjectsEvent* event = nullptr;
        if (_content.HiddenObjects) {
            HiddenObjectsLayout::Links links;
            links.HudRoot = &gameplayUi;
            links.Highlight = _tutorial.Highlight;
            // The cash-for-trash panel covers the map as the pop-ups do.
            links.PopUpsClosed = [] {
                const bool popUps =
                    !GameplayManager::HasInstance() || GameplayManager::Instance()->AreAllPopUpClosed();
                return popUps && (!UITrashCash::HasInstance() || !UITrashCash::Instance()->IsOpen());
            };
            event = &HiddenObjectsLayout::Build(_app, canvas, *_content.HiddenObjects, _content.Media, std::move(links));
        }
        if (event && _content.CrateBoard) {
            CrateBoardLayout::Links links;
            links.Canvases = {&canvas.GetGameObject()};
            links.RestoreCityCamera = [] {
                if (GameplayManager::HasInstance())
                    GameplayManager::Instance()->SetupGameplayWorldCamera();
            };
            links.PopUpsClosed = [] { return !GameplayManager::HasInstance() || GameplayManager::Instance()->AreAllPopUpClosed(); };
            links.Highlight = _tutorial.Highlight;
            hudButtons.push_back(
                CrateBoardLayout::Build(_app, buttons, *_content.CrateBoard, *_content.HiddenObjects, *event, std::move(links))
                    .Button);
        }
        // Over the event's header and boosters, which stay on the map while the panel is open.
        if (!_content.CashForTrash)
            return;
        const CashForTrashLayout::Built trash = CashForTrashLayout::Build(_app, canvas, buttons, *_content.CashForTrash);
        if (event) {
            auto elements = event->SceneElements();
            elements.TrashCashButton = &trash.Button->GetGameObject();
            event->SetElements(std::move(elements));
        }
        hudButtons.push_back(trash.Button);
    }

    void WireManagers()
    {
        std::vector<Ref<Zone>> zones(_zones.begin(), _zones.end());
        _gameplay->SetZones(std::move(zones));
        _gameplay->SetCarTemplate(CarTemplate(_city.Car.Template, Skeleton(_app, _city.Car.Template)));
        _gameplay->SetCarInitialSpeed(_city.Car.InitialSpeed);
        _gameplay->SetPreviewCamera(_city.Camera.PreviewCameraStart, _city.Camera.PreviewCameraEnd);
        _gameplay->SetStationPanel(_stationPanel);
        _gameplay->SetUpgradesItemMenu(_shop.Menu);
        _gameplay->SetSceneUpgrades(_sceneUpgrades);
        _gameplay->SetVaultsPanel(_vaults);
        _gameplay->SetMainWorldData(_worldData);
        _gameplay->SetProgressBar(_hud.LevelProgressBar);
        _gameplay->SetWelcomeBackMenu(_welcomeBackMenu);
        _gameplay->SetTaskManager(_tasks.Manager);
        _gameplay->SetUnlockAreas(&AreaPlacementLayout::Build(_app, _city, _areas, _zones));
        _locations->SetLocations(std::move(_allLocations));
    }

    /// The content id of `fraction` ("recycling"), which names its art.
    std::string FractionId(const FractionConfig* fraction) const
    {
        for (const auto& named : _content.Fractions)
            if (named.Asset.get() == fraction)
                return named.Id;
        return {};
    }

    Application& _app;
    const ContentDatabase& _content;
    const CityMap& _city;
    GameplayManager* _gameplay = nullptr;
    LocationsManager* _locations = nullptr;
    kit::ObjectsPoolManager* _pools = nullptr;
    StationPanelUI* _stationPanel = nullptr;
    CameraAdjuster* _cameraAdjuster = nullptr;
    CoinFlightUI* _coinFlight = nullptr;
    GameplayHudLayout::Built _hud;
    WelcomeBackMenu* _welcomeBackMenu = nullptr;
    TaskPanelLayout::Built _tasks;
    UpgradesMenuLayout::Built _shop;
    UIVaultsPanel* _vaults = nullptr;
    UISceneUpgrades* _sceneUpgrades = nullptr;
    TutorialLayout::Built _tutorial;
    std::shared_ptr<WorldData> _worldData;
    engine::Camera* _mainCamera = nullptr;
    engine::RectTransform* _cityCanvas = nullptr;
    std::vector<UnlockAreaPlacement*> _areas;
    std::vector<GameObject*> _zoneObjects;
    std::vector<Zone*> _zones;
    std::vector<RoadSegment*> _segments;
    std::vector<Ref<Location>> _allLocations;
    std::vector<std::vector<CityGrowthLayout::Spot>> _growthSpots;
};

} // namespace

void GameplayScene::Build(Application& app, const ContentDatabase& content) { SceneBuilder(app, content).Build(); }

void GameplayScene::Register(Application& app, std::shared_ptr<const ContentDatabase> content)
{
    app.RegisterScene(GameplaySceneIndex, "Gameplay",
                      [content = std::move(content)](Application& a) { Build(a, *content); });
}

} // namespace civic::game
