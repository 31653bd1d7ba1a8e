/*
 * Builds the interface and the map objects of the hidden-objects event in code and wires them to
 * the component that runs it. Build registers the animation data first, then lays out the header,
 * boosters, flights and panels under one root, the lesson's button on a canvas of its own, and the
 * event on a separate object. Skeletons are shared by name: RegisterArt stores them and the layout
 * steps look them up again. Root and event sleep while pointers to the finished elements are
 * handed over, and the last steps wake root, then the event.
 */
#include "game/scenes/HiddenObjectsLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "engine/world/SkeletonRenderer.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/ads/RewardedVideoButton.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/content/MediaContent.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "game/hud/GameplayUI.hpp"
#include "game/hiddenobjects/HiddenObjectsDesign.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/hiddenobjects/HiddenObjectsTutorial.hpp"
#include "game/hiddenobjects/UIClaimItem.hpp"
#include "game/hiddenobjects/UIHiddenObjectHeader.hpp"
#include "game/hiddenobjects/UIHiddenObjectsAnimations.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/scenes/GameplaySceneArt.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/SceneUi.hpp"
#include "game/scenes/TutorialLayout.hpp"
#include "game/tutorial/ElementHighlightController.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Compares the two placement names at compile time, so that changing one without the other stops
// the build.
static_assert(UIHiddenObjectsAnimations::MoreTimePlacement == LoadScene::HoFailedPlacement);

// HeaderTop is where the upper edge goes, so the header covers 262 to 262 + 170 = 432 below the
// canvas top, 28 under the level bar.
constexpr Vec2 HeaderSize{560, 170};
/// Under the level bar (which ends 234 below the top).
constexpr float HeaderTop = 262;
constexpr float HeaderIconSize = 130;
constexpr Vec2 HeaderBarSize{330, 36};
constexpr Vec2 BadgeSize{76, 62};
constexpr Vec2 ClaimItemSize{110, 110};
constexpr Vec2 MagnetViewSize{240, 240};
constexpr float MagnetViewTop = 620;
constexpr Vec2 StartViewSize{560, 560};
constexpr Vec2 CardSize{860, 880};
constexpr Vec2 ChoiceButtonSize{340, 140};
constexpr Vec2 StartButtonSize{460, 160};
constexpr Color Dim = Color::Hex(0x0B1220, 0.6f);
/// Over the tutorial's canvas, whose highlight dims the screen for the lesson.
constexpr int LessonCanvasOrder = TutorialLayout::PointerCanvasOrder + 1;
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color SoftInk = Color::Hex(0x5A6078);
constexpr Color BadgeColor = Color::Hex(0xE5334E);
constexpr Color Gold = Color::Hex(0xFFC83D);

// Animation names the scene's art plays.
constexpr std::string_view HintSkeleton = "ho_hint";
// These names are the keys for both RegisterOnce and Find, so the two sides share the constants; a
// mismatch would make Find return null.
constexpr std::string_view StartSkeleton = "ho_start";
constexpr std::string_view WinSkeleton = "ho_win";
constexpr std::string_view LoseSkeleton = "ho_lose";
constexpr std::string_view MagnetSkeleton = "ho_magnet";
constexpr std::string_view WinAnimation = "win";
constexpr std::string_view LoseOpenAnimation = "open";
constexpr std::string_view LoseIdleAnimation = "idle";
constexpr std::string_view MagnetAnimation = "magnet";
constexpr std::string_view HintAnimation = "idle";

// Names the clip in RegisterArt and the entry in Build's start table, so that the two agree.
std::string StartAnimationOf(HiddenObjectName kind) { return "start_" + std::string(ToString(kind)); }

// Puts the event's five skeletons in the registry. A second build replaces nothing: the clips made
// from the first design still stand, because RegisterOnce leaves a taken name alone.
void RegisterArt(engine::Application& app, const HiddenObjectsDesign& design)
{
    using engine::AnimationLook;
    auto hint = std::make_shared<engine::SkeletonData>();
    hint->Name = std::string(HintSkeleton);
    hint->Sprite = "ho_hint";
    // Twice ObjectSize (0.65 * 2 = 1.3), so that the ring reaches beyond the object's picture. The
    // other skeletons set no size here, since they are shown in interface rectangles that have
    // their own.
    hint->Size = {1.3f, 1.3f};
    hint->Animations.push_back(GameplaySceneArt::Clip(std::string(HintAnimation), 0.8f, AnimationLook::Pulse, 0.12f));
    GameplaySceneArt::RegisterOnce(app, hint);

    auto start = std::make_shared<engine::SkeletonData>();
    start->Name = std::string(StartSkeleton);
    // One skeleton serves every kind, with a clip for each. The picture therefore belongs to the
    // clip and not to the skeleton: playing another clip is what changes it.
    for (const auto& kind : design.Kinds) {
        start->Animations.push_back(GameplaySceneArt::Clip(StartAnimationOf(kind.Name), 1.6f, AnimationLook::Pop, 0.25f));
        start->Animations.back().Sprite = kind.Art;
    }
    GameplaySceneArt::RegisterOnce(app, start);

    auto win = std::make_shared<engine::SkeletonData>();
    win->Name = std::string(WinSkeleton);
    win->Sprite = "ho_win";
    win->Animations.push_back(GameplaySceneArt::Clip(std::string(WinAnimation), 1.8f, AnimationLook::Pop, 0.2f));
    GameplaySceneArt::RegisterOnce(app, win);

    auto lose = std::make_shared<engine::SkeletonData>();
    lose->Name = std::string(LoseSkeleton);
    lose->Sprite = "ho_lose";
    lose->Animations.push_back(GameplaySceneArt::Clip(std::string(LoseOpenAnimation), 0.5f, AnimationLook::FadeIn, 0));
    lose->Animations.push_back(GameplaySceneArt::Clip(std::string(LoseIdleAnimation), 0.6f, AnimationLook::Shake, 6, 2));
    GameplaySceneArt::RegisterOnce(app, lose);

    auto magnet = std::make_shared<engine::SkeletonData>();
    magnet->Name = std::string(MagnetSkeleton);
    magnet->Sprite = "ho_magnet";
    magnet->Animations.push_back(GameplaySceneArt::Clip(std::string(MagnetAnimation), 3.0f, AnimationLook::Shake, 8, 6));
    GameplaySceneArt::RegisterOnce(app, magnet);
}

// Makes a centred element whose graphic draws the skeleton held by the animation component on the
// same object. Callers reach the rectangle from the returned animation through RectOf. No clip is
// started here, so a later owner has to play one.
engine::SkeletonAnimation& AnimatedImage(RectTransform& parent, std::string name, Vec2 position, Vec2 size,
                                         std::shared_ptr<const engine::SkeletonData> data, std::string sprite = {})
{
    auto& rect = LayoutShapes::Rect(parent, std::move(name), position, size);
    auto& graphic = rect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    graphic.SetSprite(std::move(sprite));
    graphic.SetPreserveAspect(true);
    graphic.SetRaycastTarget(false);
    auto& art = rect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(std::move(data));
    return art;
}

// Wraps a kind in a prefab whose function fills the root object it is given: picture, touch area,
// hint ring and the HiddenObject that ties them together.
std::shared_ptr<const HiddenObjectsEvent::Template> MakeTemplate(const HiddenObjectsDesign::Kind& kind,
                                                                 std::shared_ptr<const engine::SkeletonData> hintArt)
{
    auto made = std::make_shared<HiddenObjectsEvent::Template>();
    made->Name = kind.Name;
    // kind and hintArt are captured by value, because the prefab keeps the function after this
    // call returns and a reference into the design could dangle.
    made->Prefab = engine::Prefab(std::string(ToString(kind.Name)), [kind, hintArt](GameObject& root) {
        auto& renderer = root.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(kind.Art);
        renderer.SetSize(HiddenObjectsLayout::ObjectSize);
        renderer.SetSortingLayerName("Buildings");
        // Over the houses around it, under the cars.
        renderer.SetSortingOrder(5);
        // 0.95 against a picture of 0.65 leaves a margin of (0.95 - 0.65) / 2 = 0.15 on every side
        // for imprecise taps.
        root.AddComponent<engine::BoxCollider2D>().SetSize(HiddenObjectsLayout::TouchSize);

        GameObject& hint = root.App().CreateGameObject("Hint", &root.GetTransform());
        auto& marker = hint.AddComponent<engine::SkeletonAnimation>();
        marker.SetSkeletonData(hintArt);
        marker.AnimationState().SetAnimation(0, HintAnimation, true);
        auto& drawn = hint.AddComponent<engine::SkeletonRenderer>();
        drawn.SetSortingLayerName("Effects");
        hint.SetActive(false);

        // Added last, since it takes pointers to the renderer and the ring made above. The ring's
        // own renderer stays off the list: SetSpriteRenderers gets the picture alone.
        auto& hidden = root.AddComponent<HiddenObject>();
        hidden.SetObjectName(kind.Name);
        hidden.SetSpriteRenderers({&renderer});
        hidden.SetHint(&hint);
    });
    return made;
}

/// A round booster button with its count on a badge and its watch-a-video variant over it.
struct Booster {
    engine::Button* Button = nullptr;
    engine::Text* Count = nullptr;
    GameObject* AdsState = nullptr;
};

// Builds the button, its badge and count, then the video variant as the last child so that it lies
// on top. The result carries the three parts Build passes on to the event's wiring.
Booster BuildBooster(RectTransform& parent, std::string name, std::string sprite, Vec2 position)
{
    Booster booster;
    auto& button = LayoutShapes::PictureButton(parent, name, std::move(sprite), true);
    // Pinned by its lower edge: y = 140 is the space under the button. With a width of 170 and x =
    // -110 and 110, the two boosters cover -195 to -25 and 25 to 195, leaving 50 between them.
    LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0.5f, 0}, position, HiddenObjectsLayout::BoosterSize);
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.GetGameObject().AddComponent<PlayButtonSound>();
    auto& rect = LayoutShapes::RectOf(button);
    // 85 - 22 = 63 on both axes puts the badge's centre just inside the upper-right corner. Being
    // 76 wide, it ends at 63 + 38 = 101, 16 past the button's edge.
    const Vec2 badgeAt{HiddenObjectsLayout::BoosterSize.x / 2 - 22, HiddenObjectsLayout::BoosterSize.y / 2 - 22};
    LayoutShapes::Box(rect, "Badge", BadgeColor, badgeAt, BadgeSize, "badge_pill");
    booster.Count = &LayoutShapes::Label(rect, "Count", "", {.FontSize = 40, .Color = Color::White(), .Position = badgeAt,
                                                              .Size = BadgeSize});
    booster.Button = &button;

    // The variant covers the button and takes its touches while the count is 0.
    auto& video = LayoutShapes::PictureButton(rect, name + "Video", "booster_video", {0, 0},
                                              HiddenObjectsLayout::BoosterSize, true);
    video.GetGameObject().AddComponent<PlayButtonSound>();
    auto& ads = video.GetGameObject().AddComponent<RewardedVideoButton>();
    ads.SetPlacement(std::string(LoadScene::HoBoosterRewardPlacement));
    ads.SetButton(&video);
    booster.AdsState = &video.GetGameObject();
    return booster;
}

// Makes an image that fills its parent. With blocks set it catches touches, so that nothing under
// an open panel can be pressed. Create it before the panel's other children, or it would cover
// them.
engine::Image& FullScreen(RectTransform& parent, std::string name, Color color, bool blocks)
{
    auto& image = engine::CreateImage(parent, std::move(name), color);
    engine::StretchToParent(*image.GetRectTransform());
    image.SetRaycastTarget(blocks);
    return image;
}

// A picture button with animation, sound and a label of its own in place of the factory's, which
// PictureButton switches off. The text box follows the button's size: 340 by 140 gives 300 by 110.
// An empty label suits callers that draw their own content.
engine::Button& LabelledPicture(RectTransform& parent, std::string name, std::string sprite, Vec2 position, Vec2 size,
                                std::string label, Color ink)
{
    auto& button = LayoutShapes::PictureButton(parent, std::move(name), std::move(sprite), position, size);
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.GetGameObject().AddComponent<PlayButtonSound>();
    LayoutShapes::Label(LayoutShapes::RectOf(button), "Label", std::move(label),
                        {.FontSize = 56, .Color = ink, .Position = {0, 8}, .Size = {size.x - 40, size.y - 30}});
    return button;
}

} // namespace

// Works in a fixed order: register art, build elements, hand over their pointers, wake. links is
// taken by value so that its query can be moved into the event. The returned component belongs to
// a scene object, not to the caller.
HiddenObjectsEvent& HiddenObjectsLayout::Build(engine::Application& app, RectTransform& hudCanvas,
                                               const HiddenObjectsDesign& design, const MediaContent& media,
                                               Links links)
{
    // Has to come first: the Find calls below look the skeletons up by name and get null for one
    // that is not registered.
    RegisterArt(app, design);
    auto& root = engine::CreateRect(hudCanvas, "HiddenObjects");
    engine::StretchToParent(root);
    // Wired while asleep, so that every component wakes with its references in place.
    root.GetGameObject().SetActive(false);

    // The header.
    auto& headerRect = LayoutShapes::Pinned(engine::CreateRect(root, "Header"), {0.5f, 1}, {0, -HeaderTop}, HeaderSize);
    LayoutShapes::Box(headerRect, "Plate", Color::White(), {}, HeaderSize, "ho_header");
    // The centre is at -280 + 90 = -190, so the icon covers -255 to -125. No sprite is named, as
    // the picture depends on the kind and comes with the event data.
    auto& icon = LayoutShapes::Box(headerRect, "Icon", Color::White(), {-HeaderSize.x / 2 + 90, 0},
                                   {HeaderIconSize, HeaderIconSize});
    icon.SetPreserveAspect(true);
    auto& progress = LayoutShapes::Label(headerRect, "Progress", "0/0",
                                         {.FontSize = 60, .Color = Color::White(), .Position = {10, 30},
                                          .Size = {220, 80}});
    auto& timer = LayoutShapes::Label(headerRect, "Timer", "", {.FontSize = 52, .Color = Gold, .Position = {180, 30},
                                                               .Size = {150, 80}});
    const Vec2 barAt{80, -38};
    LayoutShapes::Box(headerRect, "TimeTrack", Color::White(), barAt, HeaderBarSize, "bar_back");
    auto& bar = LayoutShapes::Box(headerRect, "TimeBar", Color::White(), barAt, HeaderBarSize, "bar_fill");
    bar.SetFillMethod(engine::FillMethod::Horizontal);
    bar.SetFillOrigin(0);
    // Gets its elements further down, because the flight stage among them is not built yet.
    auto& header = headerRect.GetGameObject().AddComponent<UIHiddenObjectHeader>();

    // The boosters.
    auto& boostersRect = engine::CreateRect(root, "Boosters");
    // Stretched over the canvas so that the boosters' bottom-centre pin refers to the canvas's own
    // lower edge.
    engine::StretchToParent(boostersRect);
    const Booster hint = BuildBooster(boostersRect, "HintButton", "booster_hint", HintPosition);
    const Booster magnet = BuildBooster(boostersRect, "MagnetButton", "booster_magnet", MagnetPosition);

    // The flights: the icons, the magnet and where its icons gather.
    auto& flightsRect = engine::CreateRect(root, "Flights");
    engine::StretchToParent(flightsRect);
    ClaimFlights::Stage stage;
    stage.Root = &flightsRect;
    stage.ClaimOffset = {160, 220, 0};
    for (int i = 0; i < ClaimItems; ++i) {
        auto& item = LayoutShapes::Box(flightsRect, "ClaimItem " + std::to_string(i + 1), Color::White(), {},
                                       ClaimItemSize);
        item.SetPreserveAspect(true);
        // Pool items start switched off, so that the plain white boxes are not seen before an icon
        // flies.
        item.GetGameObject().SetActive(false);
        auto& claim = item.GetGameObject().AddComponent<UIClaimItem>();
        claim.SetIcon(&item);
        stage.Items.emplace_back(&claim);
    }
    auto& magnetView = AnimatedImage(flightsRect, "Magnet", {}, MagnetViewSize, GameplaySceneArt::Find(app, MagnetSkeleton),
                                     "ho_magnet");
    LayoutShapes::Pinned(LayoutShapes::RectOf(magnetView), {0.5f, 1}, {0, -MagnetViewTop}, MagnetViewSize);
    magnetView.GetGameObject().SetActive(false);
    // -620 - 240 + 20 = -840: the gathering point lies 20 above the magnet's lower edge, which is
    // 860 below the canvas top.
    auto& pivot = LayoutShapes::Pinned(engine::CreateRect(flightsRect, "MagnetPivot"), {0.5f, 1},
                                       {0, -MagnetViewTop - MagnetViewSize.y + 20}, {10, 10});
    stage.MagnetAnimationView = &magnetView;
    stage.MagnetAnimation = std::string(MagnetAnimation);
    stage.MagnetPivot = &pivot;
    header.SetElements({.Icon = &icon,
                        .ObjectsProgressionLabel = &progress,
                        .TimeRemainingFilledImage = &bar,
                        .TimerLabel = &timer,
                        .Flights = std::move(stage)});
    // Both tables are filled in one loop, so that the header and the start animation know the same
    // kinds.
    std::vector<UIHiddenObjectHeader::EventData> eventDatas;
    std::vector<UIHiddenObjectsAnimations::StartEventData> starts;
    for (const auto& kind : design.Kinds) {
        eventDatas.push_back({kind.Name, kind.Art, kind.Art, kind.Title});
        starts.push_back({kind.Name, StartAnimationOf(kind.Name)});
    }
    header.SetEventDatas(std::move(eventDatas));

    // The start animation: the kind's picture swelling over a ribbon.
    auto& startView =
        AnimatedImage(root, "StartAnimation", {0, 120}, StartViewSize, GameplaySceneArt::Find(app, StartSkeleton));
    // The caption is a child of the animated view, so that it appears and goes with it. Its centre
    // is at -280 - 30 = -310, below the picture's rectangle.
    auto& startRect = LayoutShapes::RectOf(startView);
    LayoutShapes::Label(startRect, "Caption", "Find them all!",
                        {.FontSize = 84, .Color = Color::White(), .Position = {0, -StartViewSize.y / 2 - 30},
                         .Size = {900, 120}});

    // The win panel.
    auto& winRect = engine::CreateRect(root, "WinPanel");
    engine::StretchToParent(winRect);
    FullScreen(winRect, "Backdrop", Dim, true);
    auto& winArt = AnimatedImage(winRect, "WinArt", {0, 120}, {640, 640}, GameplaySceneArt::Find(app, WinSkeleton));
    LayoutShapes::Label(winRect, "Title", "All found!",
                        {.FontSize = 96, .Color = Gold, .Position = {0, -300}, .Size = {900, 140}});

    // The lose panel.
    auto& loseRect = engine::CreateRect(root, "LosePanel");
    engine::StretchToParent(loseRect);
    // The group sits on the panel itself, so that one alpha covers the backdrop, the card and the
    // buttons together.
    auto& loseGroup = loseRect.GetGameObject().AddComponent<engine::CanvasGroup>();
    FullScreen(loseRect, "Backdrop", Dim, true);
    auto& card = LayoutShapes::Rect(loseRect, "Card", {0, -20}, CardSize);
    LayoutShapes::Box(card, "Frame", Color::White(), {}, CardSize, "panel");
    LayoutShapes::Box(card, "Header", Color::White(), {0, CardSize.y / 2 - 20}, {700, 176}, "panel_header");
    LayoutShapes::Label(card, "Title", "Time's up!",
                        {.FontSize = 76, .Color = Color::White(), .Position = {0, CardSize.y / 2 - 6}, .Size = {660, 110}});
    auto& loseArt = AnimatedImage(card, "LoseArt", {0, 90}, {300, 300}, GameplaySceneArt::Find(app, LoseSkeleton));
    // The 60 seconds are written out here and on the button's label below, so a different amount
    // has to be changed in both.
    LayoutShapes::Label(card, "Question", "Watch a video for 60 more seconds?",
                        {.FontSize = 44, .Color = SoftInk, .Position = {0, -130}, .Size = {740, 120}, .Bold = false})
        .SetWrap(true);
    auto& giveUp = LabelledPicture(card, "GiveUpButton", "button_grey", {-190, -300}, ChoiceButtonSize, "No thanks", Ink);
    auto& moreTime = LabelledPicture(card, "MoreTimeButton", "button_yellow", {190, -300}, ChoiceButtonSize, "", Ink);
    auto& moreRect = LayoutShapes::RectOf(moreTime);
    LayoutShapes::Box(moreRect, "VideoIcon", Color::White(), {-90, 8}, {90, 90}, "icon_video").SetPreserveAspect(true);
    LayoutShapes::Label(moreRect, "Seconds", "+60s", {.FontSize = 60, .Color = Ink, .Position = {45, 8}, .Size = {200, 100}});

    auto& animations = root.GetGameObject().AddComponent<UIHiddenObjectsAnimations>();
    // The animation names come from the constants RegisterArt used for its clips. The more-time
    // button is passed twice, among the lose buttons and by itself.
    animations.SetElements({.EventStartAnimationView = &startView,
                            .EventCompletedAnimationView = &winArt,
                            .EventCompletedAnimation = std::string(WinAnimation),
                            .WinPanel = &winRect.GetGameObject(),
                            .LosePanel = &loseRect.GetGameObject(),
                            .LoseGroup = &loseGroup,
                            .LoseAnimationView = &loseArt,
                            .LoseOpenAnimation = std::string(LoseOpenAnimation),
                            .LoseIdleAnimation = std::string(LoseIdleAnimation),
                            .LoseButtons = {&giveUp, &moreTime},
                            .MoreTimeButton = &moreTime});
    animations.SetEventStartsDatas(std::move(starts));
    // Bound straight to the component: it sits on root, above both buttons, so it does not go
    // before they do.
    giveUp.OnClick().Add({&animations, &UIHiddenObjectsAnimations::CloseLose});
    moreTime.OnClick().Add({&animations, &UIHiddenObjectsAnimations::OnMoreTimePressed});

    // The lesson's start button, over the tutorial's dimming layer.
    auto& lessonCanvas = *SceneUi::Canvas(app, "HiddenObjectsLessonCanvas", LessonCanvasOrder)
                              .GetTransformAs<RectTransform>();
    auto& start = LabelledPicture(lessonCanvas, "StartTutorialButton", "button_green", {0, -120}, StartButtonSize,
                                  "Let's go!", Color::White());
    LayoutShapes::Label(LayoutShapes::RectOf(start), "Caption", "Find the hidden objects on the map!",
                        {.FontSize = 56, .Color = Color::White(), .Position = {0, 190}, .Size = {900, 160}})
        .SetWrap(true);
    auto& tutorial = root.GetGameObject().AddComponent<HiddenObjectsTutorial>();
    tutorial.SetElements({.StartTutorial = &start,
                          .HintButton = hint.Button,
                          .HighlightController = links.Highlight,
                          .GameplayUI = links.HudRoot});

    // The event itself, on its own object that never sleeps: its flights are its coroutines.
    GameObject& eventObject = app.CreateGameObject("HiddenObjectsEvent");
    // Asleep just for the wiring below. It has no parent, so switching root off later leaves the
    // event and its coroutines running.
    eventObject.SetActive(false);
    auto& sound = eventObject.AddComponent<engine::AudioSource>();
    sound.SetOutputAudioMixerGroup(engine::AudioGroup::Effects);
    auto& event = eventObject.AddComponent<HiddenObjectsEvent>();
    std::vector<std::shared_ptr<const HiddenObjectsEvent::Template>> templates;
    const auto hintArt = GameplaySceneArt::Find(app, HintSkeleton);
    for (const auto& kind : design.Kinds)
        templates.push_back(MakeTemplate(kind, hintArt));
    event.SetHiddenObjectTemplates(std::move(templates));
    event.SetEventInterval(design.EventInterval);
    event.SetEventDuration(design.EventDuration);
    event.SetNextEventTimeRemaining(design.FirstEventDelay);
    event.SetPopUpsClosedQuery(std::move(links.PopUpsClosed));
    event.SetClips({.Start = media.FindSound("ho_start"),
                    .Claim = media.FindSound("ho_claim"),
                    .Hint = media.FindSound("ho_hint"),
                    .Magnet = media.FindSound("ho_magnet"),
                    .Success = media.FindSound("ho_success"),
                    .Fail = media.FindSound("ho_fail")});
    // The event reaches the parts built above through these pointers, so they must all exist by
    // now. The two buttons from links are passed on as they came, null if the scene set none.
    event.SetElements({.TrashCashButton = links.TrashCashButton,
                       .NewHOChestButton = links.NewHOChestButton,
                       .Boosters = &boostersRect.GetGameObject(),
                       .Animations = &animations,
                       .Header = &header,
                       .Tutorial = &tutorial,
                       .AudioSource = &sound,
                       .HintCountLabel = hint.Count,
                       .MagnetsCountLabel = magnet.Count,
                       .HintAdsState = hint.AdsState,
                       .MagnetAdsState = magnet.AdsState});
    // The event is not under root, so a booster button may outlive it. Each listener keeps a copy
    // of this reference and does nothing once the event is gone.
    engine::Ref<HiddenObjectsEvent> eventRef(&event);
    hint.Button->OnClick().Add([eventRef] {
        if (auto* e = eventRef.Get())
            e->ShowHint();
    });
    magnet.Button->OnClick().Add([eventRef] {
        if (auto* e = eventRef.Get())
            e->ShowMagnet();
    });

    // Root goes first, so that the header, animations and lesson are awake by the time the event
    // that uses them wakes.
    root.GetGameObject().SetActive(true);
    eventObject.SetActive(true);
    return event;
}

} // namespace civic::game
