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
#include "game/flow/PlayButtonSound.hpp"
#include "game/flow/PlayBuyButtonSound.hpp"
#include "game/hud/ButtonAnimationUI.hpp"
#include "game/hud/LongPressButtonAnimationUI.hpp"
#include "game/hud/StarIconUI.hpp"
#include "game/scenes/AnimatedButtonArt.hpp"
#include "game/stations/PanelBonusItemUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/upgrades/ExtraUpgradePopUpUI.hpp"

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

/// `rect` placed with its centre at `position` from the parent's centre, `size` big.
RectTransform& Place(RectTransform& rect, Vec2 position, Vec2 size)
{
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

RectTransform& Rect(RectTransform& parent, std::string name, Vec2 position, Vec2 size)
{
    return Place(engine::CreateRect(parent, std::move(name), size), position, size);
}

engine::Image& Box(RectTransform& parent, std::string name, Color color, Vec2 position, Vec2 size,
                   std::string sprite = {})
{
    auto& image = engine::CreateImage(parent, std::move(name), color, std::move(sprite));
    Place(*image.GetRectTransform(), position, size);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& Label(RectTransform& parent, std::string name, std::string text, float fontSize, Color color,
                    Vec2 position, Vec2 size, bool bold = false)
{
    auto& label = engine::CreateText(parent, std::move(name), std::move(text), fontSize);
    Place(*label.GetRectTransform(), position, size);
    label.SetColor(color);
    label.SetBold(bold);
    label.SetRaycastTarget(false);
    return label;
}

/// A button drawn with `sprite` and no label of its own.
engine::Button& ButtonAt(RectTransform& parent, std::string name, std::string sprite, Vec2 position, Vec2 size)
{
    auto& button = engine::CreateButton(parent, std::move(name), "");
    Place(*button.GetGameObject().GetTransformAs<RectTransform>(), position, size);
    if (auto* image = button.GetComponent<engine::Image>())
        image->SetSprite(std::move(sprite));
    if (auto* label = button.GetComponentInChildren<engine::Text>(true))
        label->GetGameObject().SetActive(false);
    return button;
}

/// A cash icon and the price text, side by side on a button face (or a panel laid over one).
engine::Text& PriceOn(RectTransform& face)
{
    // Prices run from "3" to "999.99k"; the pair sits a little left of centre to suit both.
    Box(face, "CashIcon", Color::White(), {-90, 8}, {IconSize, IconSize}, "icon_cash").SetPreserveAspect(true);
    auto& price = Label(face, "Price", "", 60, Ink, {106, 8}, {280, 110}, true);
    price.SetAlignment(engine::TextAnchor::MiddleLeft);
    return price;
}

RectTransform& RectOf(engine::Component& component) { return *component.GetGameObject().GetTransformAs<RectTransform>(); }

RectTransform& Row(RectTransform& parent, std::string name, Vec2 position, Vec2 size, float spacing)
{
    auto& row = Rect(parent, std::move(name), position, size);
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
    auto& locked = Rect(card, "LockedPanel", {0, -40}, {CardSize.x, CardSize.y - 160});
    e.LockedPanel = &locked.GetGameObject();
    auto& icon = Box(locked, "UnlockPopUpIcon", Color::White(), {0, 110}, {320, 320});
    icon.SetPreserveAspect(true);
    e.UnlockPopUpIcon = &icon;
    auto& buy = ButtonAt(locked, "UnlockButton", "button_green", {0, -230}, ButtonSize);
    e.UnlockButton = &AnimatedButtonArt::Animate<ButtonAnimationUI>(buy);
    buy.GetGameObject().AddComponent<PlayBuyButtonSound>();
    e.UnlockPriceText = &PriceOn(RectOf(buy));
}

void BuildUnlockedSection(RectTransform& card, StationPanelUI::Elements& e)
{
    auto& unlocked = Rect(card, "UnlockedPanel", {0, -40}, {CardSize.x, CardSize.y - 160});
    e.UnlockedPanel = &unlocked.GetGameObject();

    e.TitleText = &Label(unlocked, "TitleText", "", 64, Ink, {0, 270}, {800, 90}, true);

    e.StarContainer = &Row(unlocked, "StarContainer", {0, 175}, {800, StarSize}, 16);
    e.StarTemplate = StarTemplate();

    Box(unlocked, "FillBarTrack", Color::White(), {0, 95}, {700, 44}, "bar_back");
    auto& fill = Box(unlocked, "FillBar", Color::White(), {0, 95}, {700, 44}, "bar_fill");
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    e.FillBar = &fill;

    Box(unlocked, "RevenueIcon", Color::White(), {-330, -10}, {IconSize, IconSize}, "icon_revenue")
        .SetPreserveAspect(true);
    auto& revenue = Label(unlocked, "RevenueText", "", 56, Ink, {-140, -10}, {280, 80}, true);
    revenue.SetAlignment(engine::TextAnchor::MiddleLeft);
    e.RevenueText = &revenue;
    Box(unlocked, "RecycleTimeIcon", Color::White(), {90, -10}, {IconSize, IconSize}, "icon_timer")
        .SetPreserveAspect(true);
    auto& recycle = Label(unlocked, "RecycleTimeText", "", 56, Ink, {280, -10}, {280, 80}, true);
    recycle.SetAlignment(engine::TextAnchor::MiddleLeft);
    e.RecycleTimeText = &recycle;

    e.BonusItemsContainer = &Row(unlocked, "BonusItemsContainer", {0, -112}, {800, BonusIconSize}, 20);
    e.BonusItemTemplate = BonusItemTemplate();

    auto& upgrade = ButtonAt(unlocked, "UpgradeButton", "button_yellow", {0, -272}, ButtonSize);
    e.UpgradeButton = &AnimatedButtonArt::Animate<LongPressButtonAnimationUI>(upgrade);
    // The price sits in its own panel on the button so that the maximum-level note can replace it.
    auto& pricePanel = Rect(RectOf(upgrade), "UpgradePricePanel", {0, 0}, ButtonSize);
    e.UpgradePricePanel = &pricePanel.GetGameObject();
    e.UpgradePriceText = &PriceOn(pricePanel);
    auto& maxPanel = Rect(unlocked, "MaxLevelPanel", {0, -272}, ButtonSize);
    e.MaxLevelPanel = &maxPanel.GetGameObject();
    Label(maxPanel, "MaxLevelText", std::string(StationPanelLayout::MaxLevelNote), 60, RewardInk, {0, 0},
          {460, 130}, true);
}

} // namespace

StationPanelUI& StationPanelLayout::Build(engine::RectTransform& canvas)
{
    auto& root = Rect(canvas, "StationPanel", {0, 0}, CardSize);
    auto& group = root.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& panel = root.GetGameObject().AddComponent<StationPanelUI>();

    StationPanelUI::Elements e;
    e.StationPlaceUI = &root;
    e.StationPlaceArea = &group;

    auto& popUp = Rect(root, "PopUp", {0, 0}, CardSize);
    e.StationPlacePopUp = &popUp;
    Box(popUp, "Shadow", Shade, {10, -14}, CardSize);
    Box(popUp, "Rim", CardRim, {0, 0}, {CardSize.x + 16, CardSize.y + 16});
    auto& card = Box(popUp, "Card", CardColor, {0, 0}, CardSize);
    auto& cardRect = *card.GetRectTransform();

    e.DescriptionText = &Label(cardRect, "DescriptionText", "", 58, Ink, {0, CardSize.y / 2 - 80}, {760, 90}, true);
    auto& close = ButtonAt(cardRect, "CloseButton", "icon_close", {CardSize.x / 2 - 70, CardSize.y / 2 - 70}, {96, 96});
    close.OnClick().Add(engine::Delegate<void()>(&panel, &StationPanelUI::Hide));
    close.GetGameObject().AddComponent<PlayButtonSound>();

    BuildLockedSection(cardRect, e);
    BuildUnlockedSection(cardRect, e);

    auto& extra = Rect(root, "ExtraPopUpContainer", {0, CardSize.y / 2 + 130}, {700, 220});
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
