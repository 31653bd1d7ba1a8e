/*
 * Builds the station panel's object tree and gathers pointers to its parts in one Elements value,
 * which is handed to the StationPanelUI on the root at the end. The root holds the card, with a
 * locked and an unlocked section laid over the same area, and a column above the card for reward
 * pop-ups. Stars, bonus items and pop-ups are not placed here: the panel receives prefabs for them
 * and containers to put them in. Texts that depend on a station start empty, and the whole panel
 * starts invisible and untouchable.
 */
#include "game/scenes/StationPanelLayout.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/media/PlayBuyButtonSound.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/widgets/LongPressButtonAnimationUI.hpp"
#include "game/widgets/StarIconUI.hpp"
#include "game/scenes/AnimatedButtonArt.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/stations/PanelBonusItemUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/widgets/ExtraUpgradePopUpUI.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// Positions on the card are measured from its centre, so its edges lie at x ±460 and y ±430.
constexpr Vec2 CardSize{920, 860};
constexpr Color Shade = Color::Hex(0x000000, 0.25f);
constexpr Color CardColor = Color::Hex(0xFFF6E6);
constexpr Color CardRim = Color::Hex(0xE8D6B8);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color MutedInk = Color::Hex(0x6B6F86);
constexpr Color RewardInk = Color::Hex(0x23873A);
constexpr Vec2 RewardPopUpSize{560, 72};
constexpr Color RewardPopUpShade = Color::Hex(0x1B2A40, 0.85f);
constexpr Color RewardPopUpInk = Color::Hex(0xFFD166);
// Also the height of the star row, so changing it alters how many stars fit there.
constexpr float StarSize = 84;
constexpr float BonusIconSize = 80;
/// A reward's icon with its words beside it; two fit side by side.
constexpr Vec2 BonusItemSize{390, 80};
// Shared by the buy button, the upgrade button, the price panel and the maximum-level panel, so
// that the last two match the button's face.
constexpr Vec2 ButtonSize{480, 180};
constexpr float IconSize = 72;

/// The word of what the button does over a cash icon and the price, on a button face (or a panel
/// laid over one).
engine::Text& PriceOn(RectTransform& face, std::string_view word)
{
    // Word and price are centred 40 above and 24 below the middle of the face, which suits a face
    // of ButtonSize.
    LayoutShapes::Label(face, "Word", std::string(word),
                        {.FontSize = 44, .Color = Ink, .Position = {0, 40}, .Size = {440, 60}});
    // Prices run from "3" to "999.99k"; the pair sits a little left of centre to suit both.
    LayoutShapes::Box(face, "CashIcon", Color::White(), {-90, -24}, {IconSize, IconSize}, "icon_cash")
        .SetPreserveAspect(true);
    // The icon ends at x -54 and the price box starts at -34. Left alignment keeps the price at
    // that distance from the icon however long it is. The returned text is empty until the panel
    // writes a price.
    return LayoutShapes::Label(face, "Price", "",
                               {.FontSize = 56, .Color = Ink, .Position = {106, -24}, .Size = {280, 80},
                                .Alignment = engine::TextAnchor::MiddleLeft});
}

// A container whose layout group places its children side by side around the middle, so children
// are added without positions of their own.
RectTransform& Row(RectTransform& parent, std::string name, Vec2 position, Vec2 size, float spacing)
{
    auto& row = LayoutShapes::Rect(parent, std::move(name), position, size);
    auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(spacing);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    return row;
}

// The template captures nothing from the panel being built. Each star starts with the empty sprite
// and gives StarIconUI both sprites to switch between.
engine::Prefab StarTemplate()
{
    return engine::MakeUiPrefab("Star", [](engine::GameObject& star) {
        star.GetTransformAs<RectTransform>()->SetSizeDelta({StarSize, StarSize});
        auto& image = star.AddComponent<engine::Image>();
        image.SetSprite(std::string(StationPanelLayout::EmptyStarSprite));
        image.SetPreserveAspect(true);
        // Stars are only a display, so they are kept from taking touches.
        image.SetRaycastTarget(false);
        auto& icon = star.AddComponent<StarIconUI>();
        icon.SetStarImage(&image);
        icon.SetFilledStar(std::string(StationPanelLayout::FilledStarSprite));
        icon.SetEmptyStar(std::string(StationPanelLayout::EmptyStarSprite));
    });
}

engine::Prefab BonusItemTemplate()
{
    return engine::MakeUiPrefab("BonusItem", [](engine::GameObject& item) {
        item.GetTransformAs<RectTransform>()->SetSizeDelta(BonusItemSize);
        auto& root = *item.GetTransformAs<RectTransform>();
        // Places the icon flush with the item's left edge: -195 + 40 = -155 is its centre.
        auto& icon = LayoutShapes::Box(root, "Icon", Color::White(), {-BonusItemSize.x / 2 + BonusIconSize / 2, 0},
                                       {BonusIconSize, BonusIconSize});
        icon.SetPreserveAspect(true);
        // The label takes the rest of the item: 390 - 80 - 12 = 298 wide and centred at 46, it
        // runs from -103 to the right edge at 195, leaving 12 after the icon.
        auto& label = LayoutShapes::Label(
            root, "Label", "",
            {.FontSize = 36, .Color = Ink, .Position = {BonusIconSize / 2 + 6, 0},
             .Size = {BonusItemSize.x - BonusIconSize - 12, BonusIconSize}, .Alignment = engine::TextAnchor::MiddleLeft});
        auto& bonus = item.AddComponent<PanelBonusItemUI>();
        bonus.SetIcon(&icon);
        bonus.SetLabel(&label);
    });
}

// The pill image is on the pop-up's own object and the text is its child, so the words are drawn
// over it and both move together.
engine::Prefab ExtraUpgradePopUpTemplate()
{
    return engine::MakeUiPrefab("ExtraUpgradePopUp", [](engine::GameObject& popUp) {
        auto& root = *popUp.GetTransformAs<RectTransform>();
        root.SetSizeDelta(RewardPopUpSize);
        // A dark pill under the words, so they read over the grass and the houses above the card.
        auto& pill = popUp.AddComponent<engine::Image>();
        pill.SetColor(RewardPopUpShade);
        pill.SetRaycastTarget(false);
        auto& text = LayoutShapes::Label(root, "Text", "",
                                         {.FontSize = 52, .Color = RewardPopUpInk, .Position = {}, .Size = RewardPopUpSize});
        popUp.AddComponent<ExtraUpgradePopUpUI>().SetExtraUpgradeText(&text);
    });
}

// The two value texts of one figure, returned together so that the caller can store them in the
// matching Elements fields.
struct FigureColumn {
    engine::Text* Now = nullptr;
    engine::Text* Next = nullptr;
};

/// A named figure centred on `x`: the label with its icon, and under it the value and, beside it, the
/// value after the upgrade, both sized to their text by the panel so the row can centre them.
FigureColumn Figure(RectTransform& section, const std::string& name, std::string_view label, std::string icon, float x)
{
    // With `x` at -215 the icon is centred at -365 and the label beside it at -185, covering -335
    // to -35.
    LayoutShapes::Box(section, name + "Icon", Color::White(), {x - 150, 30}, {56, 56}, std::move(icon))
        .SetPreserveAspect(true);
    LayoutShapes::Label(section, name + "Label", std::string(label),
                        {.FontSize = 38, .Color = MutedInk, .Position = {x + 30, 30}, .Size = {300, 56},
                         .Bold = false, .Alignment = engine::TextAnchor::MiddleLeft});
    // At x -215 the row covers -430 to 0, and at 235 it covers 20 to 450, so the two figures stay
    // clear of each other and inside the card's half width of 460.
    auto& row = Row(section, name + "Row", {x, -28}, {430, 70}, 12);
    FigureColumn column;
    column.Now = &LayoutShapes::Label(row, name + "Text", "", {.FontSize = 58, .Color = Ink, .Position = {}, .Size = {160, 70}});
    // Child names are made from `name`: "Revenue" gives RevenueText and NextRevenueText.
    column.Next = &LayoutShapes::Label(row, "Next" + name + "Text", "",
                                       {.FontSize = 46, .Color = RewardInk, .Position = {}, .Size = {160, 70}});
    return column;
}

// Fills only the locked part of `e`. The section is left active, as is the unlocked one in the
// same place; choosing which to show is up to the panel component.
void BuildLockedSection(RectTransform& card, StationPanelUI::Elements& e)
{
    auto& locked = LayoutShapes::Rect(card, "LockedPanel", {0, -40}, {CardSize.x, CardSize.y - 160});
    e.LockedPanel = &locked.GetGameObject();
    auto& icon = LayoutShapes::Box(locked, "UnlockPopUpIcon", Color::White(), {0, 110}, {320, 320});
    icon.SetPreserveAspect(true);
    e.UnlockPopUpIcon = &icon;
    auto& buy = LayoutShapes::PictureButton(locked, "UnlockButton", "button_green", {0, -230}, ButtonSize);
    // The panel is given the animation component, not the engine button it is built on.
    e.UnlockButton = &AnimatedButtonArt::Animate<ButtonAnimationUI>(buy);
    buy.GetGameObject().AddComponent<PlayBuyButtonSound>();
    e.UnlockPriceText = &PriceOn(LayoutShapes::RectOf(buy), StationPanelLayout::BuyWord);
}

// Lays the section out from top to bottom around its own centre, which is 40 below the card's, and
// records the pieces in `e`.
void BuildUnlockedSection(RectTransform& card, StationPanelUI::Elements& e)
{
    auto& unlocked = LayoutShapes::Rect(card, "UnlockedPanel", {0, -40}, {CardSize.x, CardSize.y - 160});
    e.UnlockedPanel = &unlocked.GetGameObject();

    e.TitleText = &LayoutShapes::Label(unlocked, "TitleText", "",
                                       {.FontSize = 64, .Color = Ink, .Position = {0, 270}, .Size = {800, 90}});

    // Stars of 84 with gaps of 16 take 100 each less one gap, so eight need 784 of the 800.
    e.StarContainer = &Row(unlocked, "StarContainer", {0, 175}, {800, StarSize}, 16);
    e.StarTemplate = StarTemplate();

    // The track is created before the fill at the same place and size, so the bar's unfilled part
    // shows it from beneath.
    LayoutShapes::Box(unlocked, "FillBarTrack", Color::White(), {0, 95}, {700, 44}, "bar_back");
    auto& fill = LayoutShapes::Box(unlocked, "FillBar", Color::White(), {0, 95}, {700, 44}, "bar_fill");
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    e.FillBar = &fill;

    // Two figures, each named over its value and what the upgrade makes of it.
    FigureColumn revenue = Figure(unlocked, "Revenue", StationPanelLayout::RevenueLabel, "icon_revenue", -215);
    e.RevenueText = revenue.Now;
    e.NextRevenueText = revenue.Next;
    FigureColumn time = Figure(unlocked, "RecycleTime", StationPanelLayout::RecycleTimeLabel, "icon_timer", 235);
    e.RecycleTimeText = time.Now;
    e.NextRecycleTimeText = time.Next;

    e.NextStarText = &LayoutShapes::Label(unlocked, "NextStarText", "",
                                          {.FontSize = 36, .Color = MutedInk, .Position = {0, -92}, .Size = {800, 50},
                                           .Bold = false});
    // Two items with the gap take 390 + 20 + 390 = 800, exactly the row's width; a wider item or
    // gap would overrun it.
    e.BonusItemsContainer = &Row(unlocked, "BonusItemsContainer", {0, -160}, {800, BonusIconSize}, 20);
    e.BonusItemTemplate = BonusItemTemplate();

    // At -300 in the section, or -340 on the card, the button's lower edge is at -430, level with
    // the card's. There is no room to move it further down.
    auto& upgrade = LayoutShapes::PictureButton(unlocked, "UpgradeButton", "button_yellow", {0, -300}, ButtonSize);
    // Uses the long-press animation component, unlike the buy button, so the matching Elements
    // field has a different type.
    e.UpgradeButton = &AnimatedButtonArt::Animate<LongPressButtonAnimationUI>(upgrade);
    // The price sits in its own panel on the button so that the maximum-level note can replace it.
    auto& pricePanel = LayoutShapes::Rect(LayoutShapes::RectOf(upgrade), "UpgradePricePanel", {0, 0}, ButtonSize);
    e.UpgradePricePanel = &pricePanel.GetGameObject();
    e.UpgradePriceText = &PriceOn(pricePanel, StationPanelLayout::UpgradeWord);
    // A sibling of the upgrade button rather than its child, at the same place and size, so the
    // note can stay visible even if the button is switched off.
    auto& maxPanel = LayoutShapes::Rect(unlocked, "MaxLevelPanel", {0, -300}, ButtonSize);
    e.MaxLevelPanel = &maxPanel.GetGameObject();
    LayoutShapes::Label(maxPanel, "MaxLevelText", std::string(StationPanelLayout::MaxLevelNote),
                        {.FontSize = 60, .Color = RewardInk, .Position = {0, 0}, .Size = {460, 130}});
}

} // namespace

// The returned component lives on the new root under `canvas`. It already has its elements, but
// the panel is hidden.
StationPanelUI& StationPanelLayout::Build(engine::RectTransform& canvas)
{
    auto& root = LayoutShapes::Rect(canvas, "StationPanel", {0, 0}, CardSize);
    // On the root, so one group governs the card and the reward column together.
    auto& group = root.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& panel = root.GetGameObject().AddComponent<StationPanelUI>();

    StationPanelUI::Elements e;
    e.StationPlaceUI = &root;
    e.StationPlaceArea = &group;

    // The card's art and sections hang under this inner rectangle, which can be moved or scaled
    // without touching the root.
    auto& popUp = LayoutShapes::Rect(root, "PopUp", {0, 0}, CardSize);
    e.StationPlacePopUp = &popUp;
    // Shadow, rim and card are created from back to front. The rim is 16 larger each way, so 8 of
    // it shows around the card.
    LayoutShapes::Box(popUp, "Shadow", Shade, {10, -14}, CardSize);
    LayoutShapes::Box(popUp, "Rim", CardRim, {0, 0}, {CardSize.x + 16, CardSize.y + 16});
    auto& card = LayoutShapes::Box(popUp, "Card", CardColor, {0, 0}, CardSize);
    auto& cardRect = *card.GetRectTransform();

    e.DescriptionText =
        &LayoutShapes::Label(cardRect, "DescriptionText", "",
                             {.FontSize = 58, .Color = Ink, .Position = {0, CardSize.y / 2 - 80}, .Size = {760, 90}});
    auto& close = LayoutShapes::PictureButton(cardRect, "CloseButton", "icon_close",
                                              {CardSize.x / 2 - 70, CardSize.y / 2 - 70}, {96, 96});
    // The delegate keeps a pointer to the panel, which sits on the root above this button.
    close.OnClick().Add(engine::Delegate<void()>(&panel, &StationPanelUI::Hide));
    close.GetGameObject().AddComponent<PlayButtonSound>();

    BuildLockedSection(cardRect, e);
    BuildUnlockedSection(cardRect, e);

    // A child of the root, not of PopUp, so changes to the card's transform do not carry it along.
    // Centred at 560 and 220 high, it starts at 450, just above the card's top edge at 430.
    auto& extra = LayoutShapes::Rect(root, "ExtraPopUpContainer", {0, CardSize.y / 2 + 130}, {700, 220});
    auto& column = extra.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    // Pop-ups gather at the lower end, next to the card. Two of them take 72 + 6 + 72 = 150 of the
    // height.
    column.SetChildAlignment(engine::TextAnchor::LowerCenter);
    column.SetSpacing(6);
    e.ExtraPopUpContainer = &extra;
    e.ExtraUpgradePopUpTemplate = ExtraUpgradePopUpTemplate();

    // `e` is moved from here, so it has to be complete by now and must not be used afterwards.
    panel.SetElements(std::move(e));
    // Hidden by its group while its object stays active. Switching off raycasts matters as much as
    // the alpha, since an unseen card would otherwise block touches on what lies behind it.
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    return panel;
}

} // namespace civic::game
