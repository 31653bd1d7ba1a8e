/*
 * Builds the vaults pop-up on its own canvas and the button on the HUD canvas that opens it. Build
 * creates a holder with the UIVaultsPanel component and, beneath it, the pop-up root that is shown
 * and hidden; Row adds one wired UIVaultItem for each card. Pointers to the parts are gathered in
 * an Elements struct and passed over in one step, for each row and then for the panel. The texts
 * that depend on the inventory are left empty here. The root is switched off at the end, while the
 * holder with the panel stays on.
 */
#include "game/scenes/VaultsLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/cards/AbilityDescriptionConfig.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/rewards/UIVaultItem.hpp"
#include "game/rewards/UIVaultsPanel.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/SceneUi.hpp"
#include "game/widgets/NotificationIconUI.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"

#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Color Shade = Color::Hex(0x000000, 0.45f);
constexpr Color PanelRim = Color::Hex(0xE8D6B8);
constexpr Color PanelColor = Color::Hex(0xFFF6E6);
constexpr Color RowRim = Color::Hex(0xE2CFAE);
constexpr Color RowColor = Color::White();
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color SoftInk = Color::Hex(0x5A607A);
constexpr Color Warning = Color::Hex(0xC0392B);
constexpr Color Gold = Color::Hex(0xFFC83D);
constexpr Vec2 PanelSize{960, 1620};
constexpr float HeaderHeight = 150;
// A row and its gap take 236 + 16 = 252 units, the step that Build uses for the list's height.
constexpr Vec2 RowSize{880, 236};
constexpr float RowSpacing = 16;
constexpr Vec2 FrameSize{160, 210};
constexpr Vec2 BuyButtonSize{230, 110};
constexpr float BadgeSize = 64;

// Makes one row and returns its component, which belongs to the new object in `list`. The row is
// off while it is being put together, so that UIVaultItem wakes with its elements set.
UIVaultItem& Row(RectTransform& list, std::shared_ptr<const AbilityDescriptionConfig> descriptions)
{
    auto& rect = engine::CreateRect(list, "VaultItem", RowSize);
    rect.GetGameObject().SetActive(false);
    LayoutShapes::Box(rect, "Rim", RowRim, {0, 0}, RowSize);
    // Raised by 2 and 10 units lower than the rim, which leaves 3 units of rim at the top and 7 at
    // the bottom.
    LayoutShapes::Box(rect, "Face", RowColor, {0, 2}, {RowSize.x - 8, RowSize.y - 10});
    auto& item = rect.GetGameObject().AddComponent<UIVaultItem>();
    UIVaultItem::Elements e;
    // The pointer came in by value and is moved on, so every row shares one configuration without
    // an extra copy.
    e.AbilityDescriptionConfig = std::move(descriptions);
    // The frame's centre is at -440 + 24 + 80 = -336, so it spans -416 to -256, 24 units in from
    // the row's left edge.
    const Vec2 frameAt{-RowSize.x / 2 + 24 + FrameSize.x / 2, 0};
    e.Background = &LayoutShapes::Box(rect, "Background", Color::White(), frameAt, FrameSize,
                                      std::string(VaultsLayout::LockedBackground));
    // Raised by 22 to make room for the level plate: the icon ends at 22 - 63 = -41 and the plate
    // begins at -75 + 24 = -51.
    e.IconImage = &LayoutShapes::Box(rect, "Icon", Color::White(), {frameAt.x, frameAt.y + 22}, {126, 126});
    e.IconImage->SetPreserveAspect(true);
    auto& level = LayoutShapes::Box(rect, "Level", Gold, {frameAt.x, -FrameSize.y / 2 + 30}, {120, 48});
    // The object of the whole plate is handed over, and both level labels are its children, so
    // switching it off hides them along with the plate.
    e.UnlockesState = &level.GetGameObject();
    auto& levelRect = LayoutShapes::RectOf(level);
    LayoutShapes::Label(levelRect, "Lv", "Lv", {.FontSize = 30, .Color = Ink, .Position = {-26, 0}, .Size = {50, 48}});
    e.LevelLabel = &LayoutShapes::Label(levelRect, "LevelLabel", "",
                                        {.FontSize = 34, .Color = Ink, .Position = {24, 0}, .Size = {60, 48}});

    const float textX = frameAt.x + FrameSize.x / 2 + 24;
    // The text gets what is left before the button. It starts at -256 + 24 = -232 and is 440 - 230
    // - 40 + 232 = 402 wide, so it ends at 170. The 40 stands for the button's margin of 24 and a
    // gap of 16, as the button begins at 186.
    const float textWidth = RowSize.x / 2 - BuyButtonSize.x - 40 - textX;
    e.DescriptionLabel = &LayoutShapes::Label(rect, "Description", "",
                                              {.FontSize = 36, .Color = Ink, .Position = {textX + textWidth / 2, 44},
                                               .Size = {textWidth, 110}, .Alignment = engine::TextAnchor::UpperLeft});
    e.DescriptionLabel->SetWrap(true);
    e.CurrentValueLabel = &LayoutShapes::Label(rect, "CurrentValue", "",
                                               {.FontSize = 40, .Color = SoftInk, .Position = {textX + 70, -62},
                                                .Size = {140, 60}, .Alignment = engine::TextAnchor::MiddleLeft});
    // A quarter turn makes the arrow point sideways, from the current value to the next one. The
    // three parts run in a line from textX: the value up to 140, the arrow from 151 to 199, the
    // next value from 220 to 360, all within the 402 of the text column.
    LayoutShapes::Box(rect, "Towards", Color::White(), {textX + 175, -62}, {48, 48}, "icon_arrow")
        .GetGameObject()
        .GetTransform()
        .SetEulerAngles({0, 0, 90});
    e.NextValueLabel = &LayoutShapes::Label(rect, "NextValue", "",
                                            {.FontSize = 40, .Color = Color::Hex(0x2D8C3C), .Position = {textX + 290, -62},
                                             .Size = {140, 60}, .Alignment = engine::TextAnchor::MiddleLeft});

    auto& button = LayoutShapes::PictureButton(rect, "UpgradeButton", "button_green",
                                               {RowSize.x / 2 - BuyButtonSize.x / 2 - 24, 0}, BuyButtonSize);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    auto& face = LayoutShapes::RectOf(button);
    LayoutShapes::Box(face, "Gem", Color::White(), {-62, 6}, {64, 64}, "icon_gem").SetPreserveAspect(true);
    e.UpgradePriceLabel = &LayoutShapes::Label(face, "Price", "",
                                               {.FontSize = 48, .Color = Color::White(), .Position = {28, 6},
                                                .Size = {130, 80}, .Alignment = engine::TextAnchor::MiddleLeft});
    // Both background names go along, so that the item can change the picture by itself; the frame
    // above begins with the locked one.
    e.UnlockedBackground = std::string(VaultsLayout::UnlockedBackground);
    e.LockedBackground = std::string(VaultsLayout::LockedBackground);
    e.UpgradeButton = &button;
    // `e` is emptied by the move, so every element has to be filled in before this call.
    item.SetElements(std::move(e));
    rect.GetGameObject().SetActive(true);
    return item;
}

} // namespace

// Needs `hudCanvas` only for the button; the pop-up itself goes on a new canvas sorted by
// CanvasOrder. The button's click is bound to the panel component by address, so the two must live
// equally long.
VaultsLayout::Built VaultsLayout::Build(engine::Application& app, RectTransform& hudCanvas, int cards,
                                   std::shared_ptr<const AbilityDescriptionConfig> descriptions)
{
    auto& canvas = *SceneUi::Canvas(app, "VaultsCanvas", CanvasOrder).GetTransformAs<RectTransform>();
    auto& holder = engine::CreateRect(canvas, "Vaults");
    engine::StretchToParent(holder);
    // Placed on the holder and not on the pop-up root, so that switching the root off does not
    // switch off the component that has to show it again.
    auto& panel = holder.GetGameObject().AddComponent<UIVaultsPanel>();
    UIVaultsPanel::Elements e;

    auto& root = engine::CreateRect(holder, "VaultsPopUp");
    engine::StretchToParent(root);
    e.Root = &root.GetGameObject();
    // The shade takes every touch meant for the city while the vaults are open; a tap closes them.
    auto& shade = LayoutShapes::PictureButton(root, "Shade", "");
    engine::StretchToParent(LayoutShapes::RectOf(shade));
    shade.GetComponent<engine::Image>()->SetColor(Shade);
    shade.OnClick().Add(engine::Delegate<void()>(&panel, &UIVaultsPanel::Hide));

    auto& card = LayoutShapes::Rect(root, "Panel", {0, -30}, PanelSize);
    LayoutShapes::Box(card, "Rim", PanelRim, {0, 0}, {PanelSize.x + 16, PanelSize.y + 16});
    // The face catches touches itself. Without that, a tap on an empty part of the card would go
    // through to the shade and close the pop-up.
    LayoutShapes::Box(card, "Face", PanelColor, {0, 0}, PanelSize).SetRaycastTarget(true);
    const float headerY = PanelSize.y / 2 - HeaderHeight / 2;
    LayoutShapes::Box(card, "Header", Color::White(), {0, headerY + 6}, {PanelSize.x + 16, HeaderHeight + 20},
                      "panel_header");
    LayoutShapes::Label(card, "Title", std::string(Title),
                        {.FontSize = 72, .Color = Color::White(), .Position = {0, headerY + 14}, .Size = {600, 110}});
    auto& close = LayoutShapes::PictureButton(card, "CloseButton", "icon_close", {PanelSize.x / 2 - 70, headerY + 14},
                                              {110, 110}, true);
    close.GetGameObject().AddComponent<PlayButtonSound>();
    close.OnClick().Add(engine::Delegate<void()>(&panel, &UIVaultsPanel::Hide));

    // The notice has its own strip between header and list: its centre is 735 - 130 = 605, so it
    // covers 555 to 655, while the header ends at 656 and the list starts at 530. It can appear
    // without moving the rows.
    auto& notice = LayoutShapes::Label(card, "Notice", "",
                                       {.FontSize = 34, .Color = Warning, .Position = {0, headerY - 130},
                                        .Size = {860, 100}, .Bold = false});
    notice.SetWrap(true);
    notice.GetGameObject().SetActive(false);
    e.NoticeLabel = &notice;

    const float listTop = headerY - HeaderHeight / 2 - 130;
    // The list does not scroll, so the rows must fit the panel. Five take 5 * 252 = 1260, from 530
    // down to -730, with 80 units left above the foot at -810; a sixth would run past it. With 0
    // cards the height is 0 and no row is made.
    const float listHeight = static_cast<float>(cards) * (RowSize.y + RowSpacing);
    auto& list = LayoutShapes::Rect(card, "Cards", {0, listTop - listHeight / 2}, {RowSize.x, listHeight});
    auto& column = list.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.SetSpacing(RowSpacing);
    column.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Items keeps the order of creation, which is also the order in the column, so index 0 is the
    // top row.
    for (int i = 0; i < cards; ++i)
        e.Items.emplace_back(&Row(list, descriptions));

    auto& button = LayoutShapes::PictureButton(hudCanvas, "VaultsButton", "icon_vault", true);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    // The anchor {0, 1} is the upper-left corner, so ButtonPosition counts to the right and, being
    // negative in y, downwards.
    auto& rect = LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0, 1}, ButtonPosition, ButtonSize);
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.OnClick().Add(engine::Delegate<void()>(&panel, &UIVaultsPanel::Show));
    // The badge's centre is 70 - 18 = 52 units from the button's centre both ways, and with its
    // half size of 32 it sticks out 14 units past the corner.
    auto& badge = LayoutShapes::Box(rect, "Alert", Color::White(), {ButtonSize.x / 2 - 18, ButtonSize.y / 2 - 18},
                                    {BadgeSize, BadgeSize}, "badge_alert");
    badge.SetPreserveAspect(true);
    badge.GetGameObject().AddComponent<NotificationIconUI>().SetIcon(&badge.GetTransform());
    badge.GetGameObject().SetActive(false);
    e.Alert = &badge.GetGameObject();

    // The panel gets its elements, the alert included, before the root is switched off; `e` is
    // spent afterwards.
    panel.SetElements(std::move(e));
    root.GetGameObject().SetActive(false);
    // Filled in the order in which Built declares its fields: the panel, then the button's object.
    return {&panel, &button.GetGameObject()};
}

} // namespace civic::game
