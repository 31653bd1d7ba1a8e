/*
 * Assembles the HUD's objects under the canvas it is given and wires each component to the images
 * and labels it drives. Build works from top to bottom: the shaded bar with three counters, the
 * level bar with its coins, then the save warning. The amounts and the warning's text start empty,
 * since this code only sets up looks and links. It returns plain pointers to the components other
 * builders need, plus the cash icon.
 */
#include "game/scenes/GameplayHudLayout.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/hud/CoinProgressBarUI.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/hud/LevelProgressBarUI.hpp"
#include "game/hud/SaveWarningUI.hpp"
#include "game/hud/TopPanelUI.hpp"
#include "game/scenes/LayoutShapes.hpp"

#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr float BarHeight = 150;
constexpr Vec2 PillSize{320, 96};
constexpr float PillIconSize = 110;
constexpr float PillFontSize = 54;
constexpr Vec2 LevelBarSize{700, 44};
// Measured down from the canvas's top, so it has to stay larger than BarHeight or the level bar
// slides under the top bar.
constexpr float LevelBarTop = 190;
// Taller than the 44-unit level bar, so a centred coin sticks out 14 units above and below it.
constexpr float CoinSize = 72;
constexpr Color BarShade = Color::Hex(0x1B2A40, 0.55f);
constexpr Color PillColor = Color::Hex(0x0F1B2B, 0.7f);
constexpr Color Ink = Color::White();
constexpr Vec2 SaveWarningSize{1000, 110};
constexpr float SaveWarningBottom = 40;
constexpr float SaveWarningFontSize = 38;
constexpr Color SaveWarningShade = Color::Hex(0x5A1414, 0.85f);

/// A counter: a dark pill whose left end an icon overlaps, the amount in the rest.
CurrencyItemUI& Counter(RectTransform& bar, std::string name, std::string icon, float x)
{
    auto& pill = LayoutShapes::Box(bar, std::move(name), PillColor, {x, 0}, PillSize);
    auto& pillRect = LayoutShapes::RectOf(pill);
    LayoutShapes::Box(pillRect, "Icon", Color::White(), {-PillSize.x / 2 + 20, 0}, {PillIconSize, PillIconSize},
                      std::move(icon))
        .SetPreserveAspect(true);
    // The label is 320 - 110 = 210 wide and shifted right by 40, which keeps the digits clear of
    // the icon.
    auto& amount =
        LayoutShapes::Label(pillRect, "Amount", "",
                            {.FontSize = PillFontSize, .Color = Ink, .Position = {40, 0},
                             .Size = {PillSize.x - 110, PillSize.y}});
    // Sits on the pill itself, so that Build can find the icon as a direct child of the returned
    // item.
    auto& item = pill.GetGameObject().AddComponent<CurrencyItemUI>();
    item.SetCurrencyAmountTextField(&amount);
    return item;
}

// The image is created and wired inside the builder, so a coin made from the template drives its
// own image and not a shared one.
engine::Prefab CoinTemplate()
{
    return engine::MakeUiPrefab("LevelCoin", [](engine::GameObject& root) {
        root.GetTransformAs<RectTransform>()->SetSizeDelta({CoinSize, CoinSize});
        auto& image = root.AddComponent<engine::Image>();
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        auto& coin = root.AddComponent<CoinProgressBarUI>();
        coin.SetCoinImage(&image);
        coin.SetCoinSprite("icon_cash");
        // A passed coin shows as earned: the star of a level reached.
        coin.SetCoinSpriteClaimed("icon_star");
    });
}

} // namespace

GameplayHudLayout::Built GameplayHudLayout::Build(RectTransform& canvas)
{
    Built built;
    auto& shade = engine::CreateImage(canvas, "TopPanel", BarShade);
    auto& bar = *shade.GetRectTransform();
    // Anchored to both upper corners, so the width delta of 0 below means the full canvas width.
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({0, BarHeight});
    bar.SetAnchoredPosition({0, 0});
    // The shade is only a backdrop; as a raycast target it would catch touches across the whole
    // strip.
    shade.SetRaycastTarget(false);

    auto& top = bar.GetGameObject().AddComponent<TopPanelUI>();
    CurrencyItemUI& cash = Counter(bar, "Cash", "icon_cash", -350);
    top.SetCashItemUI(&cash);
    // Looks the icon up by the name Counter gives it; renaming it there would leave CashIcon null.
    built.CashIcon = dynamic_cast<RectTransform*>(cash.GetTransform().Find("Icon"));
    top.SetGemsItemUI(&Counter(bar, "Gems", "icon_gem", 0));
    top.SetStarsItemUI(&Counter(bar, "Stars", "icon_star", 350));
    built.TopPanel = &top;

    auto& levelRoot = LayoutShapes::Pinned(engine::CreateRect(canvas, "LevelProgressBar"), {0.5f, 1}, {0, -LevelBarTop},
                                           LevelBarSize);
    LayoutShapes::Box(levelRoot, "Track", Color::White(), {}, LevelBarSize, "bar_back");
    // Same size as the track and made after it, so wherever the fill is cut the track shows
    // through.
    auto& fill = LayoutShapes::Box(levelRoot, "Fill", Color::White(), {}, LevelBarSize, "bar_fill");
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    auto& coins = LayoutShapes::Rect(levelRoot, "Coins", {0, 0}, {LevelBarSize.x, CoinSize});
    auto& row = coins.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.SetChildAlignment(engine::TextAnchor::MiddleRight);
    // One coin plus its gap takes a quarter of the bar: 700 / 4 - 72 = 103 between coins. Aligned
    // right, their right edges fall at 175, 350, 525 and 700.
    row.SetSpacing(LevelBarSize.x / LevelBarCoins - CoinSize);

    auto& level = levelRoot.GetGameObject().AddComponent<LevelProgressBarUI>();
    level.SetFillImage(&fill);
    level.SetCoinTemplate(CoinTemplate());
    level.SetContainer(&coins);
    // Has to be the count used for the spacing above, or the coins no longer divide the bar
    // evenly.
    level.SetCoinsCount(LevelBarCoins);
    built.LevelProgressBar = &level;

    // Above the city and every panel of this canvas: the player must see it whatever is open.
    auto& warningRoot = LayoutShapes::Pinned(engine::CreateRect(canvas, "SaveWarning"), {0.5f, 0},
                                             {0, SaveWarningBottom}, SaveWarningSize);
    auto& warningPanel = LayoutShapes::Box(warningRoot, "Panel", SaveWarningShade, {}, SaveWarningSize);
    auto& warningText = LayoutShapes::Label(LayoutShapes::RectOf(warningPanel), "Text", "",
                                            {.FontSize = SaveWarningFontSize, .Color = Ink, .Position = {},
                                             .Size = {SaveWarningSize.x - 40, SaveWarningSize.y}});
    warningPanel.GetGameObject().SetActive(false);
    // Goes on the root, which stays active, rather than on the panel that was just switched off.
    auto& warning = warningRoot.GetGameObject().AddComponent<SaveWarningUI>();
    warning.SetElements({.Panel = &warningPanel.GetGameObject(), .Label = &warningText});
    built.SaveWarning = &warning;
    return built;
}

} // namespace civic::game
