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
#include <utility>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 CardSize{920, 860};
constexpr Color Shade = Color::Hex(0x000000, 0.25f);
constexpr Color CardColor = Color::Hex(0xFFF6E6);
constexpr Color CardRim = Color::Hex(0xE8D6B8);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color RewardInk = Color::Hex(0x23873A);
constexpr float StarSize = 84;
constexpr float BonusIconSize = 96;
constexpr Vec2 ButtonSize{480, 180};
constexpr float IconSize = 72;

/// A cash icon and the price text, side by side on a button face (or a panel laid over one).
engine::Text& PriceOn(RectTransform& face)
{
    // Prices run from "3" to "999.99k"; the pair sits a little left of centre to suit both.
    LayoutShapes::Box(face, "CashIcon", Color::White(), {-90, 8}, {IconSize, IconSize}, "icon_cash")
        .SetPreserveAspect(true);
    return LayoutShapes::Label(face, "Price", "",
                               {.FontSize = 60, .Color = Ink, .Position = {106, 8}, .Size = {280, 110},
                                .Alignment = engine::TextAnchor::MiddleLeft});
}

RectTransform& Row(RectTransform& parent, std::string name, Vec2 position, Vec2 size, float spacing)
{
    auto& row = LayoutShapes::Rect(parent, std::move(name), position, size);
    auto& layout = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(spacing);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    return row;
}

engine::Prefab StarTemplate()
{
    return engine::MakeUiPrefab("Star", [](engine::GameObject& star) {
        star.GetTransformAs<RectTransform>()->SetSizeDelta({StarSize, StarSize});
        auto& image = star.AddComponent<engine::Image>();
        image.SetSprite(std::string(StationPanelLayout::EmptyStarSprite));
        image.SetPreserveAspect(true);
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
        item.GetTransformAs<RectTransform>()->SetSizeDelta({BonusIconSize, BonusIconSize});
        auto& icon = item.AddComponent<engine::Image>();
        icon.SetPreserveAspect(true);
        icon.SetRaycastTarget(false);
        item.AddComponent<PanelBonusItemUI>().SetIcon(&icon);
    });
}

engine::Prefab ExtraUpgradePopUpTemplate()
{
    return engine::MakeUiPrefab("ExtraUpgradePopUp", [](engine::GameObject& popUp) {
        popUp.GetTransformAs<RectTransform>()->SetSizeDelta({600, 70});
        auto& text = popUp.AddComponent<engine::Text>();
        text.SetFontSize(52);
        text.SetBold(true);
        text.SetColor(RewardInk);
        text.SetRaycastTarget(false);
        popUp.AddComponent<ExtraUpgradePopUpUI>().SetExtraUpgradeText(&text);
    });
}

void BuildLockedSection(RectTransform& card, StationPanelUI::Elements& e)
{
    auto& locked = LayoutShapes::Rect(card, "LockedPanel", {0, -40}, {CardSize.x, CardSize.y - 160});
    e.LockedPanel = &locked.GetGameObject();
    auto& icon = LayoutShapes::Box(locked, "UnlockPopUpIcon", Color::White(), {0, 110}, {320, 320});
    icon.SetPreserveAspect(true);
    e.UnlockPopUpIcon = &icon;
    auto& buy = LayoutShapes::PictureButton(locked, "UnlockButton", "button_green", {0, -230}, ButtonSize);
    e.UnlockButton = &AnimatedButtonArt::Animate<ButtonAnimationUI>(buy);
    buy.GetGameObject().AddComponent<PlayBuyButtonSound>();
    e.UnlockPriceText = &PriceOn(LayoutShapes::RectOf(buy));
}

void BuildUnlockedSection(RectTransform& card, StationPanelUI::Elements& e)
{
    auto& unlocked = LayoutShapes::Rect(card, "UnlockedPanel", {0, -40}, {CardSize.x, CardSize.y - 160});
    e.UnlockedPanel = &unlocked.GetGameObject();

    e.TitleText = &LayoutShapes::Label(unlocked, "TitleText", "",
                                       {.FontSize = 64, .Color = Ink, .Position = {0, 270}, .Size = {800, 90}});

    e.StarContainer = &Row(unlocked, "StarContainer", {0, 175}, {800, StarSize}, 16);
    e.StarTemplate = StarTemplate();

    LayoutShapes::Box(unlocked, "FillBarTrack", Color::White(), {0, 95}, {700, 44}, "bar_back");
    auto& fill = LayoutShapes::Box(unlocked, "FillBar", Color::White(), {0, 95}, {700, 44}, "bar_fill");
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    e.FillBar = &fill;

    LayoutShapes::Box(unlocked, "RevenueIcon", Color::White(), {-330, -10}, {IconSize, IconSize}, "icon_revenue")
        .SetPreserveAspect(true);
    e.RevenueText = &LayoutShapes::Label(unlocked, "RevenueText", "",
                                         {.FontSize = 56, .Color = Ink, .Position = {-140, -10}, .Size = {280, 80},
                                          .Alignment = engine::TextAnchor::MiddleLeft});
    LayoutShapes::Box(unlocked, "RecycleTimeIcon", Color::White(), {90, -10}, {IconSize, IconSize}, "icon_timer")
        .SetPreserveAspect(true);
    e.RecycleTimeText = &LayoutShapes::Label(unlocked, "RecycleTimeText", "",
                                             {.FontSize = 56, .Color = Ink, .Position = {280, -10}, .Size = {280, 80},
                                              .Alignment = engine::TextAnchor::MiddleLeft});

    e.BonusItemsContainer = &Row(unlocked, "BonusItemsContainer", {0, -112}, {800, BonusIconSize}, 20);
    e.BonusItemTemplate = BonusItemTemplate();

    auto& upgrade = LayoutShapes::PictureButton(unlocked, "UpgradeButton", "button_yellow", {0, -272}, ButtonSize);
    e.UpgradeButton = &AnimatedButtonArt::Animate<LongPressButtonAnimationUI>(upgrade);
    // The price sits in its own panel on the button so that the maximum-level note can replace it.
    auto& pricePanel = LayoutShapes::Rect(LayoutShapes::RectOf(upgrade), "UpgradePricePanel", {0, 0}, ButtonSize);
    e.UpgradePricePanel = &pricePanel.GetGameObject();
    e.UpgradePriceText = &PriceOn(pricePanel);
    auto& maxPanel = LayoutShapes::Rect(unlocked, "MaxLevelPanel", {0, -272}, ButtonSize);
    e.MaxLevelPanel = &maxPanel.GetGameObject();
    LayoutShapes::Label(maxPanel, "MaxLevelText", std::string(StationPanelLayout::MaxLevelNote),
                        {.FontSize = 60, .Color = RewardInk, .Position = {0, 0}, .Size = {460, 130}});
}

} // namespace

StationPanelUI& StationPanelLayout::Build(engine::RectTransform& canvas)
{
    auto& root = LayoutShapes::Rect(canvas, "StationPanel", {0, 0}, CardSize);
    auto& group = root.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& panel = root.GetGameObject().AddComponent<StationPanelUI>();

    StationPanelUI::Elements e;
    e.StationPlaceUI = &root;
    e.StationPlaceArea = &group;

    auto& popUp = LayoutShapes::Rect(root, "PopUp", {0, 0}, CardSize);
    e.StationPlacePopUp = &popUp;
    LayoutShapes::Box(popUp, "Shadow", Shade, {10, -14}, CardSize);
    LayoutShapes::Box(popUp, "Rim", CardRim, {0, 0}, {CardSize.x + 16, CardSize.y + 16});
    auto& card = LayoutShapes::Box(popUp, "Card", CardColor, {0, 0}, CardSize);
    auto& cardRect = *card.GetRectTransform();

    e.DescriptionText =
        &LayoutShapes::Label(cardRect, "DescriptionText", "",
                             {.FontSize = 58, .Color = Ink, .Position = {0, CardSize.y / 2 - 80}, .Size = {760, 90}});
    auto& close = LayoutShapes::PictureButton(cardRect, "CloseButton", "icon_close",
                                              {CardSize.x / 2 - 70, CardSize.y / 2 - 70}, {96, 96});
    close.OnClick().Add(engine::Delegate<void()>(&panel, &StationPanelUI::Hide));
    close.GetGameObject().AddComponent<PlayButtonSound>();

    BuildLockedSection(cardRect, e);
    BuildUnlockedSection(cardRect, e);

    auto& extra = LayoutShapes::Rect(root, "ExtraPopUpContainer", {0, CardSize.y / 2 + 130}, {700, 220});
    auto& column = extra.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.SetChildAlignment(engine::TextAnchor::LowerCenter);
    column.SetSpacing(6);
    e.ExtraPopUpContainer = &extra;
    e.ExtraUpgradePopUpTemplate = ExtraUpgradePopUpTemplate();

    panel.SetElements(std::move(e));
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    return panel;
}

} // namespace civic::game
