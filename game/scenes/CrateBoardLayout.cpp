/*
 * Builds the scene objects of the crate mini-game and wires them to its controller, NewHo. The
 * world half is a yard with crates, spawn points and a tutorial hand; the screen half is a canvas
 * with progress marks, an item list, boosters and a reward animation. Build gathers pointers to
 * all these in one NewHo::Elements, hands it over in a single move, and only then makes the chest
 * button, whose press calls NewHo::Show. The yard and the screen are left switched off until then.
 * The helpers either fill the shared Elements or return the component they made.
 */
#include "game/scenes/CrateBoardLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "engine/world/SkeletonRenderer.hpp"
#include "engine/world/SortingLayer.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/camera/WorldData.hpp"
#include "game/crates/Crate.hpp"
#include "game/crates/CrateBoardDesign.hpp"
#include "game/crates/NewHOChestButton.hpp"
#include "game/crates/NewHo.hpp"
#include "game/crates/UICrateProgress.hpp"
#include "game/crates/UINewHOItem.hpp"
#include "game/hiddenobjects/HiddenObjectsDesign.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/rewards/UIRewardAnimation.hpp"
#include "game/scenes/HiddenObjectsLayout.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/tutorial/ElementHighlightController.hpp"
#include "game/scenes/MiniGameArt.hpp"
#include "game/scenes/SceneUi.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

constexpr Color PillColor = Color::Hex(0x0F1B2B, 0.7f);
constexpr Color PlateColor = Color::Hex(0x1E2A44, 0.85f);
constexpr Color Light = Color::White();
// In world units, and fixed: the touch area does not follow the crate's skeleton, so a picture of
// another size needs this changed as well.
constexpr Vec2 CrateTouchSize{1.6f, 1.6f};
/// The board's objects are drawn this much larger than on the city map, where the view is closer.
constexpr float ObjectScale = 1.8f;
constexpr Vec2 HandSize{1.3f, 1.3f};
constexpr Vec2 ProgressBarSize{760, 40};
// Measured down from the top of the screen, like ItemsTop. The marks take 250 to 346 and the
// items' plate starts at 390, so a larger MarkSize soon runs into the list.
constexpr float ProgressTop = 250;
constexpr float MarkSize = 96;
constexpr Vec2 ItemSize{170, 190};
constexpr float ItemsTop = 400;
constexpr float BoostersBottom = 330;
constexpr float CoinSize = 90;
/// Over the yard and the crates, under the effects.
constexpr int ObjectOrder = 10;

// Makes a child at a position on the map, not one relative to `parent`: the spawn points' holder
// and the hand are given the yard's own centre although the yard already stands there.
GameObject& WorldChild(engine::Application& app, engine::Transform& parent, std::string name, Vec3 position)
{
    GameObject& object = app.CreateGameObject(std::move(name), &parent);
    object.GetTransform().SetPosition(position);
    return object;
}

// Puts the skeleton, its renderer, the collider and the Crate on one object, so that the pointers
// Crate is given lead to components that live exactly as long as it does.
Crate& BuildCrate(engine::Application& app, engine::Transform& board, const CrateBoardDesign::Crate& data)
{
    GameObject& object = WorldChild(app, board, "Crate " + data.Id, data.Position);
    auto& art = object.AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(MiniGameArt::Get(app, MiniGameArt::CrateSkeleton));
    auto& drawn = object.AddComponent<engine::SkeletonRenderer>();
    drawn.SetSortingLayerName("Buildings");
    auto& touch = object.AddComponent<engine::BoxCollider2D>();
    touch.SetSize(CrateTouchSize);
    auto& crate = object.AddComponent<Crate>();
    crate.SetSkeleton(&art);
    crate.SetCollider(&touch);
    return crate;
}

/// The crates' marks across the top of the screen, over the progress bar.
void BuildProgress(RectTransform& screen, const CrateBoardDesign& design, NewHo::Elements& e)
{
    // As high as a mark, not as the bar: the 40-unit track lies in the middle of the 96-unit
    // marks.
    auto& rect = LayoutShapes::Pinned(engine::CreateRect(screen, "Progress"), {0.5f, 1}, {0, -ProgressTop},
                                      {ProgressBarSize.x, MarkSize});
    LayoutShapes::Box(rect, "Track", Color::White(), {}, ProgressBarSize, "bar_back");
    // The fill has the track's full size and is cut by its horizontal fill amount, so progress is
    // shown without resizing it.
    auto& fill = LayoutShapes::Box(rect, "Fill", Color::White(), {}, ProgressBarSize, "bar_fill");
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    e.ProgreesBar = &fill;
    const auto count = static_cast<float>(design.Crates.size());
    for (std::size_t i = 0; i < design.Crates.size(); ++i) {
        // The right end of crate i's share of the bar. With four crates the shares end at -190, 0,
        // 190 and 380. The mark is then centred half its size further left, so the last one ends
        // flush with the bar at 380. With no crates the loop does not run, and the division by
        // zero never happens.
        const float x = -ProgressBarSize.x / 2 + ProgressBarSize.x * (static_cast<float>(i) + 1) / count;
        auto& image = LayoutShapes::Box(rect, "Mark", Color::White(), {x - MarkSize / 2, 0}, {MarkSize, MarkSize});
        image.SetPreserveAspect(true);
        auto& passed = LayoutShapes::Box(LayoutShapes::RectOf(image), "Passed", Color::White(), {26, -26}, {48, 48},
                                         "icon_star");
        passed.SetPreserveAspect(true);
        auto& mark = image.GetGameObject().AddComponent<UICrateProgress>();
        // The mark gets both picture names here and picks between them itself; the image was
        // therefore made without one.
        mark.SetElements({&image, "crate_current", "crate_locked", &passed.GetGameObject()});
        // Added in the design's crate order, the same order in which Build fills CrateDatas, so
        // that index i means the same crate in both lists.
        e.UiCrates.emplace_back(&mark);
    }
}

/// One list entry per kind the busiest crate releases, side by side under the progress bar; their
/// plate goes on `plateParent`, shown only while objects are on the board.
void BuildItems(RectTransform& screen, RectTransform& plateParent, const CrateBoardDesign& design, NewHo::Elements& e)
{
    // The entries are shared by all crates, so there must be enough for the longest list: crates
    // with 2, 4 and 3 spawns give four entries.
    std::size_t kinds = 0;
    for (const auto& crate : design.Crates)
        kinds = std::max(kinds, crate.Spawns.size());
    // Each entry counts with one gap of 20. Three entries give 570, while they and their two gaps
    // need 550, so the row always has 20 to spare. The plate adds 30 to the width and reaches 10
    // above and below the row.
    const float width = static_cast<float>(kinds) * (ItemSize.x + 20);
    // The plate lies behind the row, not in it, where the layout would place it like an entry.
    LayoutShapes::Pinned(LayoutShapes::RectOf(LayoutShapes::Box(plateParent, "ItemsPlate", PlateColor, {}, {})), {0.5f, 1},
                         {0, -ItemsTop + 10}, {width + 30, ItemSize.y + 20});
    auto& row = LayoutShapes::Pinned(engine::CreateRect(screen, "Items"), {0.5f, 1}, {0, -ItemsTop},
                                     {width, ItemSize.y});
    auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(20);
    // Keeps a list shorter than the row in its middle.
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    for (std::size_t i = 0; i < kinds; ++i) {
        auto& rect = engine::CreateRect(row, "Item", ItemSize);
        auto& icon = LayoutShapes::Box(rect, "Icon", Color::White(), {0, 26}, {120, 120});
        icon.SetPreserveAspect(true);
        auto& label = LayoutShapes::Label(rect, "Count", "", {.FontSize = 44, .Color = Light, .Position = {0, -64},
                                                              .Size = {ItemSize.x, 60}});
        auto& passed = LayoutShapes::Box(rect, "Passed", Color::White(), {0, -62}, {62, 62}, "icon_star");
        passed.SetPreserveAspect(true);
        auto& item = rect.GetGameObject().AddComponent<UINewHOItem>();
        item.SetElements({&icon, &label, &passed.GetGameObject()});
        // Entries start switched off, since no crate is open yet and they have neither icon nor
        // count.
        rect.GetGameObject().SetActive(false);
        e.UiItems.emplace_back(&item);
    }
}

// Covers the whole screen with the amount and a ring of coins. The object stays active and is
// hidden by its canvas group's zero alpha, which covers the label and the coins together.
UIRewardAnimation& BuildRewardAnimation(RectTransform& screen)
{
    auto& rect = engine::CreateRect(screen, "RewardAnimation");
    engine::StretchToParent(rect);
    auto& reward = rect.GetGameObject().AddComponent<UIRewardAnimation>();
    UIRewardAnimation::Elements elements;
    elements.CoinsRect = &rect;
    elements.CoinsCanvasGroup = &rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    elements.CoinsCanvasGroup->SetAlpha(0);
    elements.CoinsLabel = &LayoutShapes::Label(rect, "Amount", "", {.FontSize = 90, .Color = Color::Hex(0xFFD166),
                                                                    .Position = {0, 260}, .Size = {800, 140}});
    for (int i = 0; i < CrateBoardLayout::RewardCoins; ++i) {
        auto& coin = LayoutShapes::Box(rect, "Coin", Color::White(), {}, {CoinSize, CoinSize}, "icon_cash");
        coin.SetPreserveAspect(true);
        // Spreads the coins evenly over a full turn (2π) at radius 220. The first offset is (220,
        // 0); with eight coins the third would be (0, 220). The coins themselves are created in
        // the centre, and the offset is only handed over beside each one.
        const double angle = 6.2831853 * i / CrateBoardLayout::RewardCoins;
        elements.CoinsData.push_back({&coin, {static_cast<float>(220 * std::cos(angle)),
                                              static_cast<float>(220 * std::sin(angle))}});
    }
    reward.SetElements(std::move(elements));
    return reward;
}

// Makes the button that opens the board, with its animated chest and the star that flies to it.
// `board` must already exist, because the press is bound to it here.
NewHOChestButton& BuildChestButton(engine::Application& app, RectTransform& hudCanvas, NewHo& board,
                                   std::function<bool()> popUpsClosed, ElementHighlightController* highlight)
{
    auto& button = LayoutShapes::PictureButton(hudCanvas, "CrateChestButton", "", {}, CrateBoardLayout::ButtonSize);
    // Fully transparent, so that only the skeleton below is seen. The image stays as the button's
    // press area, which is why the skeleton takes no raycasts.
    button.GetComponent<engine::Image>()->SetColor(Color::Hex(0xFFFFFF, 0.0f));
    auto& rect = LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0, 1}, CrateBoardLayout::ButtonPosition,
                                      CrateBoardLayout::ButtonSize);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    auto& artRect = LayoutShapes::Rect(rect, "Art", {}, CrateBoardLayout::ButtonSize);
    artRect.GetGameObject().AddComponent<engine::SkeletonGraphic>().SetRaycastTarget(false);
    auto& art = artRect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(MiniGameArt::Get(app, MiniGameArt::CrateChestSkeleton));
    button.OnClick().Add(engine::Delegate<void()>(&board, &NewHo::Show));

    // The star of a won event flies in from the middle of the screen.
    auto& star = LayoutShapes::Box(hudCanvas, "CrateChestStar", Color::White(), {}, {100, 100}, "icon_star");
    star.SetPreserveAspect(true);
    star.GetGameObject().SetActive(false);

    auto& chest = button.GetGameObject().AddComponent<NewHOChestButton>();
    NewHOChestButton::Elements elements;
    elements.NewHo = &board;
    elements.AnimationView = &art;
    elements.DefaultAnimation = MiniGameArt::ChestClaimIdle(0);
    // Starts at 1 because step 0 is the default idle above: Datas[0] pairs the first star's
    // animation with the idle that follows it, so entry k - 1 belongs to step k.
    for (int k = 1; k <= MiniGameArt::CrateChestSteps; ++k)
        elements.Datas.push_back({MiniGameArt::ChestClaimStar(k), MiniGameArt::ChestClaimIdle(k)});
    elements.Star = star.GetRectTransform();
    elements.Button = &button;
    elements.HighlightController = highlight;
    elements.TutorialPivot = &artRect;
    elements.PopUpsClosed = std::move(popUpsClosed);
    chest.SetElements(std::move(elements));
    return chest;
}

} // namespace

// `links` is taken by value because its callbacks are moved out, one into the board and one into
// the chest button. `event` must already have its templates and its own scene elements, as both
// are read here.
CrateBoardLayout::Built CrateBoardLayout::Build(engine::Application& app, RectTransform& buttons,
                                                const CrateBoardDesign& design, const HiddenObjectsDesign& hidden,
                                                HiddenObjectsEvent& event, Links links)
{
    Built built;
    // The controller has an object of its own, apart from the yard and the screen, as both of
    // those are switched off at the end.
    auto& holder = app.CreateGameObject("CrateBoardManager");
    auto& board = holder.AddComponent<NewHo>();
    built.Board = &board;
    NewHo::Elements e;

    // The yard in the world, beside the city.
    GameObject& yard = app.CreateGameObject("CrateBoard");
    // The area is given by its corner and size, while the sprite is placed by its middle: a corner
    // at (20, 0) with size 10 by 16 gives (25, 8). The yard is moved before it has children, since
    // moving it later would carry them along.
    const Vec3 centre{design.Area.x + design.Area.width / 2, design.Area.y + design.Area.height / 2, 0};
    yard.GetTransform().SetPosition(centre);
    auto& ground = yard.AddComponent<engine::SpriteRenderer>();
    ground.SetSprite(design.Picture);
    ground.SetSize({design.Area.width, design.Area.height});
    ground.SetSortingLayerName("Background");
    e.Board = &yard;
    for (const auto& crate : design.Crates) {
        NewHo::CrateData data;
        data.Crate = &BuildCrate(app, yard.GetTransform(), crate);
        for (const auto& spawn : crate.Spawns) {
            // The kind's icon in the list and in flight is its picture on the map.
            const auto kind = std::find_if(hidden.Kinds.begin(), hidden.Kinds.end(),
                                           [&](const auto& k) { return k.Name == spawn.Kind; });
            // A spawn whose kind is not in the design keeps its entry, with an empty picture name,
            // so SpawnDatas always matches the crate's spawns one to one.
            data.SpawnDatas.push_back({spawn.Kind, spawn.Count, kind == hidden.Kinds.end() ? std::string() : kind->Art});
        }
        e.CrateDatas.push_back(std::move(data));
    }
    GameObject& pivots = WorldChild(app, yard.GetTransform(), "SpawnPoints", centre);
    for (std::size_t i = 0; i < design.Pivots.size(); ++i) {
        auto& pivot = WorldChild(app, pivots.GetTransform(), "SpawnPoint " + std::to_string(i + 1), design.Pivots[i]);
        // The scale sits on the pivot, so it applies to whatever is placed under it.
        pivot.GetTransform().SetLocalScale({ObjectScale, ObjectScale, 1});
        e.Pivots.emplace_back(&pivot.GetTransform());
    }
    GameObject& hand = WorldChild(app, yard.GetTransform(), "TutorialHand", centre);
    auto& handArt = hand.AddComponent<engine::SpriteRenderer>();
    handArt.SetSprite("icon_hand");
    handArt.SetSize(HandSize);
    handArt.SetSortingLayerName("Overlay");
    // The pivot lies above the picture's top edge, so the hand hangs below its position: 0.2 of
    // its 1.3 height leaves a gap of 0.26 units.
    handArt.SetPivot({0.5f, 1.2f});
    hand.SetActive(false);
    e.Tutorial = &hand;

    // The event's templates are the board's, copied in their order now: the event reorders its own.
    e.HiddenObjects = event.HiddenObjectTemplates();
    e.SortingLayer = engine::SortingLayer::NameToID("Buildings");
    e.SortingOrder = ObjectOrder;
    auto world = std::make_shared<WorldData>();
    world->MinOrthographicSize = design.MinOrthographicSize;
    world->MaxOrthographicSize = design.MaxOrthographicSize;
    world->OrthographicSize = design.OrthographicSize;
    world->WorldLimit = design.WorldLimit;
    world->TravelCameraPosition = design.TravelCameraPosition;
    e.WorldData = std::move(world);
    e.RestoreCityCamera = std::move(links.RestoreCityCamera);
    for (GameObject* canvas : links.Canvases)
        e.Canvases.emplace_back(canvas);

    // The board's own screen.
    auto& canvas = *SceneUi::Canvas(app, "CrateBoardCanvas", ScreenCanvasOrder).GetTransformAs<RectTransform>();
    auto& screen = engine::CreateRect(canvas, "CrateBoardScreen");
    engine::StretchToParent(screen);
    e.Screen = &screen.GetGameObject();

    auto& cash = LayoutShapes::Pinned(engine::CreateRect(screen, "Cash"), {0, 1}, {30, -40}, {330, 96});
    LayoutShapes::Box(cash, "Pill", PillColor, {}, {330, 96});
    LayoutShapes::Box(cash, "Icon", Color::White(), {-130, 0}, {100, 100}, "icon_cash").SetPreserveAspect(true);
    auto& amount = LayoutShapes::Label(cash, "Amount", "", {.FontSize = 54, .Color = Light, .Position = {40, 0},
                                                           .Size = {230, 96}});
    auto& cashItem = cash.GetGameObject().AddComponent<CurrencyItemUI>();
    cashItem.SetCurrencyAmountTextField(&amount);
    e.CurrencyItem = &cashItem;

    auto& back = LayoutShapes::PictureButton(screen, "CrateBoardBackButton", "icon_close", true);
    LayoutShapes::Pinned(LayoutShapes::RectOf(back), {1, 1}, {-40, -40}, {120, 120});
    back.GetGameObject().AddComponent<PlayButtonSound>();
    back.OnClick().Add(engine::Delegate<void()>(&board, &NewHo::Hide));
    e.BackButton = &back.GetGameObject();

    BuildProgress(screen, design, e);
    auto& empty = LayoutShapes::Label(screen, "EmptyText", "", {.FontSize = 50, .Color = Light, .Position = {0, 0},
                                                                .Size = {900, 140}});
    empty.SetWrap(true);
    e.EmptyText = &empty;
    // Stretched over the screen, so that the plate placed on it has the same coordinates as the
    // row on `screen`. It must be created before BuildItems, which puts the plate on it and the
    // row after it. Switching this one object hides the plate and both booster buttons but leaves
    // the row.
    auto& boosters = engine::CreateRect(screen, "Boosters");
    engine::StretchToParent(boosters);
    BuildItems(screen, boosters, design, e);
    const auto hint = HiddenObjectsLayout::BuildBooster(boosters, "CrateHintButton", "booster_hint", {-380, BoostersBottom});
    const auto magnet = HiddenObjectsLayout::BuildBooster(boosters, "CrateMagnetButton", "booster_magnet",
                                                          {380, BoostersBottom});
    // The Ref is tested at each press, so a press after the board is gone does nothing.
    hint.Button->OnClick().Add(engine::Delegate<void()>([target = engine::Ref<NewHo>(&board)] {
        if (target)
            target->ShowHint();
    }));
    magnet.Button->OnClick().Add(engine::Delegate<void()>([target = engine::Ref<NewHo>(&board)] {
        if (target)
            target->ShowMagnet();
    }));
    e.Boosters = &boosters.GetGameObject();
    e.HintCountLabel = hint.Count;
    e.MagnetsCountLabel = magnet.Count;
    e.HintAdsState = hint.AdsState;
    e.MagnetAdsState = magnet.AdsState;

    e.Flights = HiddenObjectsLayout::BuildFlights(app, screen);
    e.RewardAnimation = &BuildRewardAnimation(screen);
    // Switched off only after everything under it is built; the yard likewise. Both start hidden
    // until the board is shown.
    screen.GetGameObject().SetActive(false);
    yard.SetActive(false);
    // `e` is moved away here, so every element has to be filled in before this line.
    board.SetElements(std::move(e));

    built.Button = &BuildChestButton(app, buttons, board, std::move(links.PopUpsClosed), links.Highlight);
    // A copy is taken, one field changed and the whole set again, because SetElements takes the
    // full set: passing a fresh one would lose the elements the event already has.
    auto elements = event.SceneElements();
    elements.NewHOChestButton = &built.Button->GetGameObject();
    event.SetElements(std::move(elements));
    return built;
}

} // namespace civic::game
