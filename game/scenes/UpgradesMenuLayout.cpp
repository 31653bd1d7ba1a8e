/*
 * Builds the upgrades shop on a HUD canvas: a corner button, a pop-up with a scrolling list of
 * offers, and a layer for cash bursts. Build makes the pop-up on an inactive root, hands its parts
 * to the menu component and then switches the root on. The offer cards come from a prefab that
 * CardTemplate describes, with button art that BuyButtonArt finds or makes. BuildShopButton binds
 * the corner button and its badge to the same menu, so the menu must exist first. Later siblings
 * cover earlier ones, which is why Build ends by reordering the layers.
 */
#include "game/scenes/UpgradesMenuLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/media/PlayBuyButtonSound.hpp"
#include "game/widgets/NotificationIconUI.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"
#include "game/scenes/AnimatedButtonArt.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/shop/UpgradeItemUI.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <memory>
#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr float ShopButtonSize = 170;
constexpr float ShopButtonMargin = 40;
constexpr float BadgeSize = 64;
constexpr Vec2 PanelSize{960, 1500};
constexpr float HeaderHeight = 150;
// The buy button, the icon and the tutorial arrow are placed from this size, but the text boxes in
// CardTemplate have fixed offsets and widths, so a new width means checking those by hand.
constexpr Vec2 CardSize{880, 212};
constexpr float CardSpacing = 18;
constexpr Vec2 CardIconSize{150, 150};
constexpr Vec2 BuyButtonSize{250, 120};
constexpr Color Shade = Color::Hex(0x000000, 0.45f);
constexpr Color PanelRim = Color::Hex(0xE8D6B8);
constexpr Color PanelColor = Color::Hex(0xFFF6E6);
constexpr Color CardRim = Color::Hex(0xE2CFAE);
constexpr Color CardColor = Color::Hex(0xFFFFFF);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color SoftInk = Color::Hex(0x5A607A);
constexpr Color TitleInk = Color::White();
constexpr float ButtonPressDuration = 0.3f;
constexpr float ListFootMargin = 40;
constexpr float IndicatorWidth = 12;
// The bar reuses the tints of PanelRim and SoftInk with some transparency; a change of palette has
// to be made in both places.
constexpr Color TrackColor = Color::Hex(0xE8D6B8, 0.6f);
constexpr Color HandleColor = Color::Hex(0x5A607A, 0.7f);

// Looks the art up by its resource path first, so a loaded asset wins over the one put together
// here. The result is shared and const, because every card's button draws from the same data.
std::shared_ptr<const engine::SkeletonData> BuyButtonArt(engine::Application& app)
{
    const std::string path = engine::SkeletonResourcePath(UpgradesMenuLayout::BuyButtonSkeleton);
    if (auto found = app.Resources().LoadAll<const engine::SkeletonData>(path); !found.empty())
        return found.front();
    // Nothing was found under the path, so a stand-alone set is made from plain button sprites.
    // Its clip and skin names come from UpgradeItemUI's own constants, so that the card and the
    // art cannot drift apart.
    auto art = std::make_shared<engine::SkeletonData>();
    art->Name = std::string(UpgradesMenuLayout::BuyButtonSkeleton);
    art->Sprite = "button_grey";
    art->Animations = {
        AnimatedButtonArt::Clip("idle", 1.0f, engine::AnimationLook::None, 0),
        // The card goes when the press ends: long enough to see the button answer.
        AnimatedButtonArt::Clip(UpgradeItemUI::PressAnimationName, ButtonPressDuration,
                                engine::AnimationLook::Squash, 0.12f),
    };
    art->Skins.push_back({.Name = UpgradeItemUI::AvailableSkinName, .Sprite = "button_green"});
    art->Skins.push_back({.Name = UpgradeItemUI::UnavailableSkinName, .Sprite = "button_grey"});
    // Registered under the very path that was searched above, so that a later build in the same
    // application can find this art instead of making another.
    app.Resources().Register(path, art);
    return art;
}

// Describes one offer card as a prefab. The lambda captures the art by value, so the prefab shares
// ownership and the art lives on after Build has returned. The texts start empty and the icon has
// no sprite, since the offer's data is not known here.
engine::Prefab CardTemplate(std::shared_ptr<const engine::SkeletonData> buttonArt)
{
    return engine::MakeUiPrefab("UpgradeItem", [buttonArt](engine::GameObject& root) {
        auto& rect = *root.GetTransformAs<RectTransform>();
        rect.SetSizeDelta(CardSize);
        LayoutShapes::Box(rect, "Rim", CardRim, {0, 0}, CardSize);
        // Smaller than the rim and raised by 2, so the rim shows unevenly: 3 units at the top (106
        // - 103), 7 at the bottom and 4 at each side, which gives the card a thicker lower edge.
        LayoutShapes::Box(rect, "Face", CardColor, {0, 2}, {CardSize.x - 8, CardSize.y - 10});
        // The icon's centre is at -440 + 100 = -340, so it spans -415 to -265 and leaves 15 units
        // before the text boxes, which begin at -40 - 210 = -250.
        auto& icon = LayoutShapes::Box(rect, "Icon", Color::White(), {-CardSize.x / 2 + 100, 0}, CardIconSize);
        icon.SetPreserveAspect(true);
        // Names up to about 17 letters fit beside the buy button.
        auto& name = LayoutShapes::Label(rect, "Name", "",
                                         {.FontSize = 44, .Color = Ink, .Position = {-40, 48}, .Size = {420, 70},
                                          .Alignment = engine::TextAnchor::MiddleLeft});
        auto& description = LayoutShapes::Label(rect, "Description", "",
                                                {.FontSize = 32, .Color = SoftInk, .Position = {-40, -34},
                                                 .Size = {420, 104}, .Bold = false,
                                                 .Alignment = engine::TextAnchor::UpperLeft});
        description.SetWrap(true);

        // Caught by an invisible picture, so that the art drawn on it is all there is to see.
        auto& button = LayoutShapes::PictureButton(rect, "BuyButton", "",
                                                   {CardSize.x / 2 - BuyButtonSize.x / 2 - 24, 0}, BuyButtonSize, true);
        auto& art = AnimatedButtonArt::AddTo(button, buttonArt);
        auto& face = LayoutShapes::RectOf(button);
        // The price and its cash icon are children of the button's own rect, so their positions
        // count from the button's centre and they move with it.
        LayoutShapes::Box(face, "CashIcon", Color::White(), {-78, 6}, {58, 58}, "icon_cash").SetPreserveAspect(true);
        auto& price = LayoutShapes::Label(face, "Price", "",
                                          {.FontSize = 46, .Color = Ink, .Position = {30, 6}, .Size = {150, 80},
                                           .Alignment = engine::TextAnchor::MiddleLeft});

        // The card component is added once all its parts exist, and gets each of them by pointer.
        // They are all in the same card, so they share its lifetime.
        auto& card = root.AddComponent<UpgradeItemUI>();
        card.SetIcon(&icon);
        card.SetName(&name);
        card.SetDescription(&description);
        card.SetPriceText(&price);
        card.SetUpgradeButton(&button);
        card.SetButtonArt(&art);
        card.SetBuySound(&root.AddComponent<PlayBuyButtonSound>());
    });
}

// Makes the HUD button that opens the shop, with its badge, and records the button in `built`. The
// click is bound to `menu` by address, so the menu has to outlive the button.
void BuildShopButton(RectTransform& canvas, UpgradesMenuLayout::Built& built, UpgradesItemMenuUI& menu)
{
    auto& button = LayoutShapes::PictureButton(canvas, "ShopButton", "icon_shop", true);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    // The anchor {1, 0} is the lower-right corner, hence the negative x and positive y: the button
    // stays 40 units in from both edges whatever the canvas size.
    auto& rect = LayoutShapes::Pinned(LayoutShapes::RectOf(button), {1, 0}, {-ShopButtonMargin, ShopButtonMargin},
                                      {ShopButtonSize, ShopButtonSize});
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.OnClick().Add(engine::Delegate<void()>(&menu, &UpgradesItemMenuUI::ShowPanel));

    // The badge's centre is 85 - 14 = 71 units right of and above the button's centre. With a half
    // size of 32 it reaches 103, so it sticks out 18 units past the button's corner.
    auto& badge = LayoutShapes::Box(rect, "Notification", Color::White(),
                                    {ShopButtonSize / 2 - 14, ShopButtonSize / 2 - 14}, {BadgeSize, BadgeSize},
                                    "badge_notification");
    badge.SetPreserveAspect(true);
    badge.GetGameObject().AddComponent<NotificationIconUI>().SetIcon(&badge.GetTransform());
    // Off until there is something to announce; from here on the menu holds the object and can
    // switch it.
    badge.GetGameObject().SetActive(false);
    menu.SetNotificationItem(&badge.GetGameObject());
    built.ShopButton = &button;
}

} // namespace

// Order matters in here: the root is off while its parts are wired, the shop button needs the
// menu, and the layers are sorted last. The returned pointers refer to components on the canvas
// and do not own them.
UpgradesMenuLayout::Built UpgradesMenuLayout::Build(engine::RectTransform& canvas, kit::PoolTemplate cashExplosion)
{
    Built built;
    engine::Application& app = canvas.GetGameObject().App();

    // Wired while inactive, so that the menu wakes with its scene data in place.
    auto& root = engine::CreateRect(canvas, "UpgradesMenu");
    engine::StretchToParent(root);
    root.GetGameObject().SetActive(false);
    root.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& group = root.GetGameObject().AddComponent<kit::CanvasGroupUtilities>();
    auto& menu = root.GetGameObject().AddComponent<UpgradesItemMenuUI>();
    menu.SetCanvasGroup(&group);
    built.Menu = &menu;

    // The shade catches every touch meant for the city below while the shop is open.
    auto& shade = engine::CreateImage(root, "Shade", Shade);
    engine::StretchToParent(*shade.GetRectTransform());

    auto& panel = LayoutShapes::Rect(root, "Panel", {0, -20}, PanelSize);
    LayoutShapes::Box(panel, "Rim", PanelRim, {0, 0}, {PanelSize.x + 16, PanelSize.y + 16});
    LayoutShapes::Box(panel, "Face", PanelColor, {0, 0}, PanelSize);
    // Positions in the panel count from its centre with y upwards: 750 - 75 = 675 is the middle of
    // the header strip.
    const float headerY = PanelSize.y / 2 - HeaderHeight / 2;
    // Slightly larger than its strip: it is centred at 681 and 170 high, so it runs from 596 to
    // 766, hiding the panel's top edge at 750 and the rim's at 758.
    LayoutShapes::Box(panel, "Header", Color::White(), {0, headerY + 6}, {PanelSize.x + 16, HeaderHeight + 20},
                      "panel_header");
    LayoutShapes::Label(panel, "Title", std::string(Title),
                        {.FontSize = 72, .Color = TitleInk, .Position = {0, headerY + 14}, .Size = {600, 110}});
    auto& close = LayoutShapes::PictureButton(panel, "CloseButton", "icon_close", {PanelSize.x / 2 - 70, headerY + 14},
                                              {110, 110}, true);
    close.OnClick().Add(engine::Delegate<void()>(&menu, &UpgradesItemMenuUI::HidePanel));
    close.GetGameObject().AddComponent<PlayButtonSound>();

    // The list runs from under the header to the panel's foot; its height shows five cards and a
    // part of the sixth, so that a longer list shows it goes on.
    const float listTop = PanelSize.y / 2 - HeaderHeight - 40;
    // With the present sizes listTop is 750 - 150 - 40 = 560 and the height 560 + 750 - 40 = 1270,
    // so the list ends at -710. A card and its gap take 230, so five need 1150 and 120 units of
    // the sixth show.
    const float listHeight = listTop + PanelSize.y / 2 - ListFootMargin;
    auto& view = engine::CreateScrollView(panel, "UpgradeItemsView", {CardSize.x, listHeight});
    LayoutShapes::RectOf(view).SetAnchoredPosition({0, listTop - listHeight / 2});
    auto& list = *view.Content();
    list.GetGameObject().SetName("UpgradeItems");
    auto& column = list.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.SetSpacing(CardSpacing);
    // Leaves the same gap below the last card as between two cards, so each card accounts for 230
    // units: seven make 1610, of which 340 have to be scrolled.
    column.SetPadding({.Bottom = CardSpacing});
    column.SetChildAlignment(engine::TextAnchor::UpperCenter);
    menu.SetUpgradeItemsParent(&list);
    menu.SetUpgradeItemUITemplate(CardTemplate(BuyButtonArt(app)));
    menu.SetScrollView(&view);

    // In the margin right of the cards.
    auto& track = LayoutShapes::Box(panel, "ScrollTrack", TrackColor, {(CardSize.x + PanelSize.x) / 4, listTop - listHeight / 2},
                                    {IndicatorWidth, listHeight});
    auto& handle = LayoutShapes::Box(*track.GetRectTransform(), "ScrollHandle", HandleColor, {}, {IndicatorWidth, IndicatorWidth});
    view.SetVerticalIndicator(track.GetRectTransform(), handle.GetRectTransform());

    // Over the first card's buy button, pointing down at it.
    const Vec2 firstBuy{CardSize.x / 2 - BuyButtonSize.x / 2 - 24, listTop - CardSize.y / 2};
    // A child of the panel and not of the list, so it does not move when the cards scroll and fits
    // the first card only while the list is at its top. Its lower edge at 544 stays 30 above the
    // button's.
    auto& arrow = LayoutShapes::Box(panel, "TutorialArrow", Color::White(), {firstBuy.x, firstBuy.y + 150}, {120, 120},
                                    "icon_arrow");
    arrow.SetPreserveAspect(true);
    menu.SetArrowItem(&arrow.GetGameObject());

    // Beside the pop-up rather than in it, so that a burst outlives the panel closing.
    auto& effects = engine::CreateRect(canvas, "UpgradesEffects");
    engine::StretchToParent(effects);
    built.CashExplosionPool.PoolName = UpgradeItemUI::CashExplosionPoolName;
    built.CashExplosionPool.PoolSize = CashExplosionPoolSize;
    // The template is moved out of the parameter, so `cashExplosion` must not be used after this
    // line.
    built.CashExplosionPool.Template = std::move(cashExplosion);
    built.CashExplosionPool.Parent = &effects;

    BuildShopButton(canvas, built, menu);
    // The pop-up covers the shop button and everything else on the canvas.
    root.SetAsLastSibling();
    // After the pop-up's own call, so that the bursts end up above it; in the reverse order the
    // cards would cover them.
    effects.SetAsLastSibling();
    root.GetGameObject().SetActive(true);
    return built;
}

} // namespace civic::game
