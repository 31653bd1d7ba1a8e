/*
 * Builds the objects through which locked map areas are sold: a marker with price, requirement tag
 * and buy button for each area, and one full-screen banner for the unlocking. `BuildPlacements`
 * comes first and returns the placements in the order of the city's area list. `Build` then pairs
 * the two lists by index, turns zone indices into station places, and hands the result to the
 * `UnlockAreas` it creates. Zones and the map camera must exist before `Build`, because it looks
 * them up while it runs.
 */
#include "game/scenes/AreaPlacementLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/content/CityMap.hpp"
#include "game/media/PlayBuyButtonSound.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/scenes/AnimatedButtonArt.hpp"
#include "game/scenes/GameplaySceneArt.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/UnlockAreaPlacement.hpp"
#include "game/city/UnlockAreaUI.hpp"
#include "game/city/UnlockAreas.hpp"
#include "game/city/Zone.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

/// The marker on the map, world units.
constexpr Vec2 MarkerSize{1.6f, 1.6f};
/// World units per reference unit of a placement's canvas: about the size the station panel shows
/// at the start zoom, so prices and labels read alike.
constexpr float PlacementUiScale = 0.01f;
// A placement's canvas, reference units around the marker.
constexpr Vec2 PlacementCanvasSize{320, 420};
// At the canvas scale of 0.01 the button covers 3 by 1.12 world units. Its lower edge is at 150 -
// 56 = 94 units, or 0.94 above the centre, which clears the marker's upper edge at 0.8.
constexpr Vec2 BuyButtonSize{300, 112};
constexpr float BuyButtonY = 150;
constexpr Vec2 PriceTagSize{260, 76};
// The tag's upper edge is at -120 + 38 = -82 units, or 0.82 below the centre, just under the
// marker's lower edge at 0.8. A larger marker needs both this and `BuyButtonY` moved.
constexpr float PriceTagY = -120;
constexpr float PriceIconSize = 64;
constexpr float PriceFontSize = 46;
constexpr float BuyFontSize = 50;
constexpr Color PriceTagColor = Color::Hex(0x0F1B2B, 0.75f);
constexpr Vec2 RequirementTagSize{420, 120};
constexpr float RequirementFontSize = 32;
constexpr Color PriceInk = Color::White();
constexpr Color BuyInk = Color::White();

// The banner, reference units of the full-screen canvas. The ribbon art is 1024×384 with its band's
// centre 43 units below the picture's.
constexpr Color BannerShade = Color::Hex(0x0B1220, 0.45f);
// Keeps the art's proportions: 384 × 1000 / 1024 = 375.
constexpr Vec2 RibbonSize{1000, 375};
constexpr float RibbonY = 120;
// The band's offset at the drawn size: 43 × 1000 / 1024 is about 42, downwards. It has to change
// along with `RibbonSize`, or the title leaves the middle of the band.
constexpr float TitleYOnRibbon = -42;
constexpr Vec2 TitleSize{740, 150};
constexpr float TitleFontSize = 62;
constexpr Color TitleInk = Color::Hex(0x2B2F4A);

/// A dark tag with the cash icon and the price, always shown under the marker; returns the price.
engine::Text& PriceTag(RectTransform& canvas)
{
    auto& tag = LayoutShapes::Box(canvas, "PriceTag", PriceTagColor, {0, PriceTagY}, PriceTagSize);
    auto& rect = LayoutShapes::RectOf(tag);
    // Positions count from the tag's centre. The icon's centre is at -130 + 32 + 8 = -90, so it
    // starts 8 units inside the left edge and ends at -58.
    LayoutShapes::Box(rect, "CashIcon", Color::White(), {-PriceTagSize.x / 2 + PriceIconSize / 2 + 8, 0},
                      {PriceIconSize, PriceIconSize}, "icon_cash")
        .SetPreserveAspect(true);
    // The label is centred at 36 and is 260 - 64 - 24 = 172 wide, so it spans -50 to 122. That
    // leaves 8 units to the icon and 8 to the tag's right edge.
    return LayoutShapes::Label(rect, "Price", "",
                               {.FontSize = PriceFontSize, .Color = PriceInk, .Position = {PriceIconSize / 2 + 4, 0},
                                .Size = {PriceTagSize.x - PriceIconSize - 24, PriceTagSize.y}});
}

/// Where the buy button will be: a dark tag with what the area still needs, two lines at most.
engine::Text& RequirementTag(RectTransform& canvas, UnlockAreaPlacement& placement)
{
    auto& tag = LayoutShapes::Box(canvas, "RequirementTag", PriceTagColor, {0, BuyButtonY}, RequirementTagSize);
    auto& text = LayoutShapes::Label(LayoutShapes::RectOf(tag), "Requirement", "",
                                     {.FontSize = RequirementFontSize, .Color = PriceInk, .Position = {},
                                      .Size = {RequirementTagSize.x - 20, RequirementTagSize.y}});
    text.SetWrap(true);
    // The placement gets the tag's object as well as its text, so it can switch the whole tag and
    // not just the words.
    placement.SetRequirement(&tag.GetGameObject(), &text);
    return text;
}

ButtonAnimationUI& BuyButton(RectTransform& canvas, UnlockAreaPlacement& placement)
{
    auto& button = LayoutShapes::LabelledButton(canvas, "BuyButton", std::string(AreaPlacementLayout::BuyLabel),
                                                BuyFontSize, BuyInk);
    button.GetGameObject().AddComponent<PlayBuyButtonSound>();
    // The size must be set before `Animate` below, because `AddTo` copies the button's size into
    // the art and does not follow later changes.
    LayoutShapes::Centred(LayoutShapes::RectOf(button), {0, BuyButtonY}, BuyButtonSize);
    button.OnClick().Add(engine::Delegate<void()>(&placement, &UnlockAreaPlacement::BuyFromButton));
    auto& widget = AnimatedButtonArt::Animate<ButtonAnimationUI>(button);
    // Shown by the placement once the area is offered.
    button.GetGameObject().SetActive(false);
    return widget;
}

// Builds one area's object with its marker and canvas as children, and wires the parts into the
// placement component. The finished placement is written to `built`, a slot that belongs to the
// caller.
void BuildPlacement(engine::Application& app, engine::Transform& root, const CityMap::AreaPlacementData& area,
                    UnlockAreaPlacement*& built)
{
    GameObject& object = app.CreateGameObject("Area " + area.Id, &root);
    object.GetTransform().SetPosition(area.Position);
    auto& placement = object.AddComponent<UnlockAreaPlacement>();
    placement.SetAreaPlacementUnlockData(area.Data);

    GameObject& marker = app.CreateGameObject("Marker", &object.GetTransform());
    marker.GetTransform().SetPosition(area.Position);
    auto& sprite = marker.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(area.LockedIcon);
    sprite.SetSize(MarkerSize);
    sprite.SetSortingLayerName("Overlay");
    placement.SetSpriteRenderer(&sprite);

    GameObject& canvasObject = app.CreateGameObjectWith<RectTransform>("AreaCanvas", &object.GetTransform());
    canvasObject.AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    auto& canvas = *canvasObject.GetTransformAs<RectTransform>();
    canvas.SetSizeDelta(PlacementCanvasSize);
    // Local zero centres the canvas on the area's position, so the Y constants measure from the
    // marker's centre. Scaled, the 320 by 420 units cover 3.2 by 4.2 world units.
    canvas.SetLocalPosition({0, 0, 0});
    canvas.SetLocalScale({PlacementUiScale, PlacementUiScale, 1});

    placement.SetCostText(&PriceTag(canvas));
    RequirementTag(canvas, placement);
    placement.SetButton(&BuyButton(canvas, placement));
    built = &placement;
}

// Builds the banner on a canvas of its own, apart from the placements' world-space canvases; its
// sorting order places it among the other screen canvases. The group, shade, ribbon and title sit
// under one root, so the group can act on the banner as a whole.
UnlockAreaUI& BuildBanner(engine::Application& app)
{
    GameObject& canvasObject = app.CreateGameObjectWith<RectTransform>("AreaUnlockedCanvas");
    canvasObject.AddComponent<engine::Canvas>().SetSortingOrder(AreaPlacementLayout::BannerCanvasOrder);
    auto& canvas = *canvasObject.GetTransformAs<RectTransform>();

    auto& root = engine::CreateRect(canvas, "UnlockAreaUI");
    engine::StretchToParent(root);
    GameObject& object = root.GetGameObject();
    object.AddComponent<engine::CanvasGroup>();
    auto& group = object.AddComponent<kit::CanvasGroupUtilities>();

    // The shade takes the touches while the banner shows, so nothing behind it is pressed.
    auto& shade = engine::CreateImage(root, "Shade", BannerShade);
    engine::StretchToParent(*shade.GetRectTransform());

    // Created after the shade, so it is drawn over it.
    auto& ribbon = LayoutShapes::Rect(root, "Ribbon", {0, RibbonY}, RibbonSize);
    auto& graphic = ribbon.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    // Touches on the ribbon pass through to the shade behind it.
    graphic.SetRaycastTarget(false);
    auto& art = ribbon.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    auto data = app.Resources().LoadAll<const engine::SkeletonData>(
        engine::SkeletonResourcePath(GameplaySceneArt::AreaUnlockedBannerSkeleton));
    // When no skeleton is found the list is empty and `front` would be undefined. The banner is
    // then built without ribbon art but still has its shade and title.
    if (!data.empty())
        art.SetSkeletonData(data.front());
    LayoutShapes::Label(ribbon, "Title", std::string(AreaPlacementLayout::BannerTitle),
                        {.FontSize = TitleFontSize, .Color = TitleInk, .Position = {0, TitleYOnRibbon},
                         .Size = TitleSize});

    auto& banner = object.AddComponent<UnlockAreaUI>();
    banner.SetCanvasGroup(&group);
    banner.SetAnimation(&art);
    return banner;
}

// Gives null for an index past the end of the list and for an empty zone slot, so callers can pass
// on an index from the map data unchecked.
StationPlace* StationOf(const std::vector<Zone*>& zones, std::size_t zone)
{
    return zone < zones.size() && zones[zone] ? zones[zone]->StationPlace() : nullptr;
}

} // namespace

std::vector<UnlockAreaPlacement*> AreaPlacementLayout::BuildPlacements(engine::Application& app, const CityMap& city)
{
    GameObject& root = app.CreateGameObject("AreaPlacements");
    // Sized in full before the loop, since `BuildPlacement` writes through a reference to an
    // element and growing the vector would invalidate it. Slot i belongs to area i, which `Build`
    // depends on.
    std::vector<UnlockAreaPlacement*> placements(city.AreaPlacements.size(), nullptr);
    for (std::size_t i = 0; i < city.AreaPlacements.size(); ++i)
        BuildPlacement(app, root.GetTransform(), city.AreaPlacements[i], placements[i]);
    return placements;
}

// Station places are read from the zones here and handed over as they are now, so the zones need
// theirs set beforehand. If the two lists differ in length, the pairing stops at the shorter one.
UnlockAreas& AreaPlacementLayout::Build(engine::Application& app, const CityMap& city,
                                        const std::vector<UnlockAreaPlacement*>& placements,
                                        const std::vector<Zone*>& zones)
{
    std::vector<engine::Ref<UnlockAreaPlacement>> refs;
    for (std::size_t i = 0; i < placements.size() && i < city.AreaPlacements.size(); ++i) {
        UnlockAreaPlacement* placement = placements[i];
        // Skipping an empty slot doesn't shift the pairing, because the area is looked up by the
        // same i. The list of refs just ends up shorter than `placements`.
        if (!placement)
            continue;
        const auto& area = city.AreaPlacements[i];
        placement->SetStationPlaceToGo(StationOf(zones, area.StationPlaceToGo));
        std::vector<engine::Ref<StationPlace>> required;
        // An index that names no station still adds an entry, an empty one, so the list keeps the
        // length and order of the map data.
        for (std::size_t zone : area.RequiredStationPlaces)
            required.emplace_back(StationOf(zones, zone));
        placement->SetRequiredStationPlaces(std::move(required));
        refs.emplace_back(placement);
    }

    auto& areas = app.CreateGameObject("UnlockAreas").AddComponent<UnlockAreas>();
    // The list is moved away here, so it must be complete by now and can't be used further down.
    areas.SetUnlockAreaPlacements(std::move(refs));
    areas.SetUnlockAreaUI(&BuildBanner(app));
    // The camera is built before the areas; its controller and gestures share its object.
    areas.SetWorldMapCameraController(app.FindObjectOfType<WorldMapCameraController>(true));
    areas.SetWorldMapCameraPinchZoom(app.FindObjectOfType<WorldMapCameraPinchZoom>(true));
    areas.SetWorldLimits(city.Camera.DefaultWorldLimit, city.Camera.BigWorldLimit);
    return areas;
}

} // namespace civic::game
