#include "game/scenes/TutorialLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/ads/DoubleIncomeRewardButton.hpp"
#include "game/city/Zone.hpp"
#include "game/content/TutorialContent.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/hud/LevelProgressBarUI.hpp"
#include "game/hud/TopPanelUI.hpp"
#include "game/input/TouchableObject.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/offline/WelcomeBackMenu.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/SceneUi.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "game/traffic/Fleet.hpp"
#include "game/tutorial/ArrowBounce.hpp"
#include "game/tutorial/ElementHighlightController.hpp"
#include "game/tutorial/TaskHandPointerUI.hpp"
#include "game/tutorial/TutorialManager.hpp"
#include "game/tutorial/TutorialMayorPanelUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

constexpr Color Dim = Color::Hex(0x0B1220, 0.5f);
constexpr Color HighlightShade = Color::Hex(0x000000, 0.55f);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Vec2 PointerSize{130, 130};
/// The station pointer's arrow stands this far above the station's point, clear of the building.
constexpr float PointerLift = 150;
/// Overlay arrows bob in output pixels, the police arrow in world units.
constexpr float OverlayBounceHeight = 24;
constexpr float OverlayBounceSpeed = 60;
constexpr float WorldArrowBounceHeight = 0.35f;
constexpr float WorldArrowBounceSpeed = 0.9f;
constexpr Vec2 WorldArrowSize{0.9f, 0.9f};
constexpr Vec3 WorldArrowLift{0, 1.9f, 0};
/// The shop and task buttons' size and inset from their corners (see their layouts).
constexpr float CornerButtonSize = 170;
constexpr float CornerButtonInset = 40;
constexpr Vec2 HandSize{150, 150};
constexpr Vec2 HighlightArrowSize{110, 110};

/// The mayor stands in the middle of the bottom edge, between the task and shop buttons.
constexpr Vec2 MayorSize{420, 525};
constexpr Vec2 BubbleSize{940, 352};
/// From the mayor's centre: the bubble's tail points down at the hat.
constexpr Vec2 BubbleOffset{0, 404};
constexpr Vec2 SpeechSize{840, 200};
constexpr Vec2 SpeechOffset{0, 32};
constexpr float SpeechFontSize = 46;
constexpr Vec2 CloseSize{200, 84};
constexpr Vec2 CloseOffset{330, -104};

Ref<GameObject> ObjectOf(engine::Component* component)
{
    return component ? &component->GetGameObject() : nullptr;
}

/// An arrow picture pointing down that bobs while it is shown.
engine::Image& BouncingArrow(RectTransform& parent, std::string name, Vec2 position)
{
    auto& arrow = LayoutShapes::Box(parent, std::move(name), Color::White(), position, PointerSize, "icon_arrow");
    arrow.SetPreserveAspect(true);
    auto& bounce = arrow.GetGameObject().AddComponent<ArrowBounce>();
    bounce.SetBounceHeight(OverlayBounceHeight);
    bounce.SetBounceSpeed(OverlayBounceSpeed);
    arrow.GetGameObject().SetActive(false);
    return arrow;
}

ElementHighlightController& BuildHighlight(RectTransform& canvas)
{
    auto& root = engine::CreateRect(canvas, "Highlight");
    engine::StretchToParent(root);
    root.GetGameObject().SetActive(false);
    auto& overlayImage = engine::CreateImage(root, "Overlay", HighlightShade);
    overlayImage.SetRaycastTarget(false);
    engine::StretchToParent(*overlayImage.GetRectTransform());
    auto& overlay = overlayImage.GetGameObject().AddComponent<engine::CanvasGroup>();
    overlay.SetAlpha(0);
    auto& rectangle = LayoutShapes::Box(root, "Rectangle", Color::White(), {}, {200, 200}, "highlight_frame");
    rectangle.GetGameObject().SetActive(false);
    auto& circle = LayoutShapes::Box(root, "Circle", Color::White(), {}, {200, 200}, "highlight_circle");
    circle.GetGameObject().SetActive(false);
    // Stands on the circle's top edge whatever size the circle is given.
    auto& arrow = LayoutShapes::Box(LayoutShapes::RectOf(circle), "Arrow", Color::White(), {}, HighlightArrowSize,
                                    "icon_arrow");
    LayoutShapes::Pinned(LayoutShapes::RectOf(arrow), {0.5f, 1}, {0, 4}, HighlightArrowSize);
    LayoutShapes::RectOf(arrow).SetPivot({0.5f, 0});
    arrow.SetPreserveAspect(true);
    arrow.GetGameObject().SetActive(false);

    auto& controller = root.GetGameObject().AddComponent<ElementHighlightController>();
    controller.SetElements({.Overlay = &overlay,
                            .RectangleView = &LayoutShapes::RectOf(rectangle),
                            .CircleView = &LayoutShapes::RectOf(circle),
                            .RectForCalculation = &root,
                            .Arrow = &arrow.GetGameObject()});
    root.GetGameObject().SetActive(true);
    return controller;
}

TutorialMayorPanelUI& BuildMayor(engine::Application& app)
{
    auto& canvas =
        *SceneUi::Canvas(app, "TutorialMayorCanvas", TutorialLayout::MayorCanvasOrder).GetTransformAs<RectTransform>();
    auto& root = engine::CreateRect(canvas, "TutorialMayor");
    engine::StretchToParent(root);
    root.GetGameObject().SetActive(false);

    // The background swallows taps while the mayor moves; once it stands, a tap on it closes it.
    auto& background = engine::CreateImage(root, "Background", Dim);
    auto& backgroundRect = *background.GetRectTransform();
    engine::StretchToParent(backgroundRect);
    auto& backgroundButton = LayoutShapes::PictureButton(backgroundRect, "BackgroundButton", "");
    engine::StretchToParent(LayoutShapes::RectOf(backgroundButton));
    if (auto* image = backgroundButton.GetComponent<engine::Image>())
        image->SetColor(Color::Hex(0x000000, 0));

    auto& mayor = LayoutShapes::Box(root, "Mayor", Color::White(), {}, MayorSize, "mayor");
    LayoutShapes::Pinned(LayoutShapes::RectOf(mayor), {0.5f, 0}, {0, 0}, MayorSize);
    mayor.SetPreserveAspect(true);
    auto& mayorRect = LayoutShapes::RectOf(mayor);
    auto& bubble = LayoutShapes::Box(mayorRect, "SpeechBubble", Color::White(), BubbleOffset, BubbleSize, "speech_bubble");
    auto& bubbleRect = LayoutShapes::RectOf(bubble);
    auto& speech = LayoutShapes::Label(bubbleRect, "Speech", "",
                                       {.FontSize = SpeechFontSize, .Color = Ink, .Position = SpeechOffset,
                                        .Size = SpeechSize, .Bold = false});
    speech.SetWrap(true);
    auto& close = LayoutShapes::LabelledButton(bubbleRect, "CloseButton", "OK", 46, Color::White());
    LayoutShapes::Centred(LayoutShapes::RectOf(close), CloseOffset, CloseSize);
    if (auto* face = close.GetComponent<engine::Image>())
        face->SetSprite("button_green");
    close.GetGameObject().AddComponent<PlayButtonSound>();

    auto& panel = root.GetGameObject().AddComponent<TutorialMayorPanelUI>();
    panel.SetElements({.MayorImage = &mayor,
                       .Speech = &speech,
                       .BackgroundPanel = &backgroundRect,
                       .BgButton = &backgroundButton,
                       .CloseButton = &close});
    panel.SetDownOffset(TutorialLayout::MayorDownOffset);
    root.GetGameObject().SetActive(true);
    return panel;
}

/// The arrow over the police station, in the city.
GameObject& BuildPoliceArrow(engine::Application& app, const StationPlace& police)
{
    GameObject& arrow = app.CreateGameObject("TutorialPoliceArrow");
    arrow.SetActive(false);
    arrow.GetTransform().SetPosition(police.GetTransform().Position() + WorldArrowLift);
    auto& sprite = arrow.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite("icon_arrow");
    sprite.SetSize(WorldArrowSize);
    sprite.SetSortingLayerName("Overlay");
    auto& bounce = arrow.AddComponent<ArrowBounce>();
    bounce.SetBounceHeight(WorldArrowBounceHeight);
    bounce.SetBounceSpeed(WorldArrowBounceSpeed);
    return arrow;
}

StationPlace* StationOf(const TutorialLayout::Scene& scene, std::size_t zone)
{
    return zone < scene.Zones.size() && scene.Zones[zone] ? scene.Zones[zone]->StationPlace() : nullptr;
}

} // namespace

TutorialLayout::Built TutorialLayout::Build(engine::Application& app, const Scene& scene)
{
    Built built;
    auto& canvas = *SceneUi::Canvas(app, "TutorialCanvas", PointerCanvasOrder).GetTransformAs<RectTransform>();
    built.Highlight = &BuildHighlight(canvas);

    TutorialManager::Elements elements;
    elements.Canvas = &canvas;
    elements.MainCamera = scene.MainCamera;
    elements.Fleet = scene.Fleet;

    // Anchored at the canvas centre, where the manager places it over the station's screen point.
    auto& pointer = LayoutShapes::Rect(canvas, "RecycleStationPointer", {}, PointerSize);
    auto& pointerArrow =
        LayoutShapes::Box(pointer, "Arrow", Color::White(), {0, PointerLift}, PointerSize, "icon_arrow");
    pointerArrow.SetPreserveAspect(true);
    auto& pointerBounce = pointer.GetGameObject().AddComponent<ArrowBounce>();
    pointerBounce.SetBounceHeight(OverlayBounceHeight);
    pointerBounce.SetBounceSpeed(OverlayBounceSpeed);
    pointer.GetGameObject().SetActive(false);
    elements.RecycleLocationBuyPanel = &pointer;

    // Above the shop button in the lower-right corner.
    auto& shopArrow = BouncingArrow(canvas, "ShopButtonPointer", {});
    LayoutShapes::Pinned(LayoutShapes::RectOf(shopArrow), {1, 0},
                         {-CornerButtonInset - (CornerButtonSize - PointerSize.x) / 2,
                          CornerButtonInset + CornerButtonSize + 10},
                         PointerSize);
    elements.UpgradeButtonPanel = &shopArrow.GetGameObject();

    // The hand points down at the task button in the lower-left corner.
    auto& hand = LayoutShapes::Box(canvas, "TaskButtonHand", Color::White(), {}, HandSize, "icon_hand");
    hand.SetPreserveAspect(true);
    // Turned about its centre, so that the finger points down at the button.
    auto& handRect = LayoutShapes::RectOf(hand);
    handRect.SetAnchors({0, 0}, {0, 0});
    handRect.SetPivot({0.5f, 0.5f});
    handRect.SetSizeDelta(HandSize);
    handRect.SetAnchoredPosition(
        {CornerButtonInset + CornerButtonSize / 2, CornerButtonInset + CornerButtonSize + 10 + HandSize.y / 2});
    handRect.SetLocalEulerAngles({0, 0, 180});
    hand.GetGameObject().SetActive(false);
    auto& handPointer = hand.GetGameObject().AddComponent<TaskHandPointerUI>();
    elements.TaskPanel = &hand.GetGameObject();

    built.Mayor = &BuildMayor(app);
    elements.MayorPanel = built.Mayor;
    if (scene.Content)
        elements.Mayor = scene.Content->Mayor;

    if (auto* top = scene.TopPanel) {
        elements.TopPanel = &top->GetGameObject();
        elements.TopPanelFirstTutorialChildren.push_back(ObjectOf(top->CashItemUI()));
        elements.TopPanelChildren.push_back(ObjectOf(top->GemsItemUI()));
        elements.TopPanelChildren.push_back(ObjectOf(top->StarsItemUI()));
    }
    elements.TopPanelChildren.push_back(ObjectOf(scene.LevelBar));
    elements.TopPanelChildren.push_back(ObjectOf(scene.MusicToggle));
    elements.PolicyButton = ObjectOf(scene.BoostButton);
    if (auto* shop = scene.ShopButton) {
        elements.BottomPanelTutorialChildren.push_back(&shop->GetGameObject());
        elements.UpgradeButton = shop;
    }
    if (auto* tasks = scene.TaskPanel) {
        elements.TasksPanel = tasks;
        if (auto* button = tasks->ButtonImage()) {
            elements.TaskObject = &button->GetGameObject();
            if (auto* click = button->GetComponent<engine::Button>())
                click->OnClick().Add(engine::Delegate<void()>(&handPointer, &TaskHandPointerUI::Hide));
        }
    }
    elements.StationPanel = scene.StationPanel;
    elements.UpgradesMenu = scene.Shop;
    elements.Videos = scene.Videos;
    if (auto* welcome = scene.WelcomeBack)
        elements.OtherPopUps.emplace_back(welcome->Panel());

    for (Zone* zone : scene.Zones)
        if (zone && zone->StationPlace())
            elements.Stations.emplace_back(zone->StationPlace());
    if (StationPlace* recycling = StationOf(scene, 0))
        elements.RecycleLocationTouchPanel = recycling->GetComponent<TouchableObject>();
    if (StationPlace* police = StationOf(scene, 1)) {
        elements.PoliceStation = &police->GetTransform();
        elements.PoliceLocationTouchableObject = police->GetComponent<TouchableObject>();
        elements.PoliceArrow = &BuildPoliceArrow(app, *police);
    }

    // Asleep while wired: it subscribes to what the elements name when it wakes.
    GameObject& object = app.CreateGameObject("TutorialManager");
    object.SetActive(false);
    built.Manager = &object.AddComponent<TutorialManager>();
    built.Manager->SetElements(std::move(elements));
    object.SetActive(true);
    return built;
}

} // namespace civic::game
