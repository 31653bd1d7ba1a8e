/*
 * Creates the passive income object and the welcome-back pop-up that reports and pays out what was
 * earned. Build sets up the canvas, backdrop and card on an inactive root, gives the
 * WelcomeBackMenu component pointers to the texts, slider and groups, and wakes the root only when
 * everything is connected. The claim button calls the menu directly, while the double button works
 * through a RewardedVideoButton. The pop-up ends up active but invisible and out of the way of
 * touches.
 */
#include "game/scenes/WelcomeBackLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/offline/PassiveIncome.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/media/PlayBuyButtonSound.hpp"
#include "game/ads/RewardedVideoButton.hpp"
#include "game/offline/WelcomeBackMenu.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/SceneUi.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 CardSize{880, 900};
constexpr Vec2 HeaderSize{720, 180};
constexpr Vec2 SliderSize{560, 60};
constexpr Vec2 RewardRowSize{640, 170};
constexpr float CashIconSize = 120;
// Both buttons share this size. At x = -200 and 200 they span -380 to -20 and 20 to 380, which
// leaves 40 units between them and 60 to each side of the card.
constexpr Vec2 ButtonSize{360, 150};
constexpr Color Backdrop = Color::Hex(0x0B1220, 0.6f);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color SoftInk = Color::Hex(0x5A6078);
constexpr Color RewardInk = Color::Hex(0x23873A);
constexpr Color RowColor = Color::Hex(0xF3E6CC);

/// A picture button of the pop-up's size that squashes when pressed.
engine::Button& SquashingButton(RectTransform& parent, std::string name, std::string sprite, Vec2 position)
{
    auto& button = LayoutShapes::PictureButton(parent, std::move(name), std::move(sprite), position, ButtonSize);
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    return button;
}

} // namespace

// Returns the menu by reference; it belongs to the pop-up's root object. Each call creates another
// income object, canvas and pop-up, since nothing here looks for existing ones.
WelcomeBackMenu& WelcomeBackLayout::Build(engine::Application& app)
{
    // Created ahead of the pop-up, so that it is already there when the menu wakes at the end.
    app.CreateGameObject("PassiveIncome").AddComponent<PassiveIncome>();

    auto& canvas = *SceneUi::Canvas(app, "WelcomeBackCanvas", CanvasSortingOrder).GetTransformAs<RectTransform>();
    auto& root = engine::CreateRect(canvas, "WelcomeBackMenu");
    engine::StretchToParent(root);
    // Wired while asleep, so that every component wakes with its references in place.
    root.GetGameObject().SetActive(false);
    auto& group = root.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& panel = root.GetGameObject().AddComponent<kit::CanvasGroupUtilities>();

    // The backdrop takes the touches that miss the card, so the city stays still under the pop-up.
    auto& backdrop = engine::CreateImage(root, "Backdrop", Backdrop);
    engine::StretchToParent(*backdrop.GetRectTransform());

    auto& card = LayoutShapes::Rect(root, "Card", {0, -20}, CardSize);
    LayoutShapes::Box(card, "Frame", Color::White(), {0, 0}, CardSize, "panel");
    // Centred 20 units below the card's top edge at 450 and 180 high, so it reaches from 340 to
    // 520 and stands 70 units above the card.
    LayoutShapes::Box(card, "Header", Color::White(), {0, CardSize.y / 2 - 20}, HeaderSize, "panel_header");
    LayoutShapes::Label(card, "Title", "Welcome back!",
                        {.FontSize = 76, .Color = Color::White(), .Position = {0, CardSize.y / 2 - 6},
                         .Size = {HeaderSize.x - 40, 110}});
    LayoutShapes::Label(card, "Subtitle", "Your city kept earning while you were away",
                        {.FontSize = 44, .Color = SoftInk, .Position = {0, 250}, .Size = {740, 120}, .Bold = false})
        .SetWrap(true);

    auto& timeText = LayoutShapes::Label(card, "TimeText", "",
                                         {.FontSize = 56, .Color = Ink, .Position = {0, 150}, .Size = {400, 80}});
    // Track and fill have the same place and size, so the filled part reads directly against the
    // empty bar. A change to one must be made to the other.
    LayoutShapes::Box(card, "TimeSliderTrack", Color::White(), {30, 70}, SliderSize, "bar_back");
    auto& slider = LayoutShapes::Box(card, "TimeSlider", Color::White(), {30, 70}, SliderSize, "bar_fill");
    slider.SetFillMethod(engine::FillMethod::Horizontal);
    slider.SetFillOrigin(0);
    // The icon's centre is at 30 - 280 - 10 = -260, over the left end of the bar. Icon and bar
    // together span -310 to 310, and that is why the bar is shifted by 30: the pair is centred on
    // the card.
    LayoutShapes::Box(card, "TimeIcon", Color::White(), {30 - SliderSize.x / 2 - 10, 70}, {100, 100}, "icon_timer")
        .SetPreserveAspect(true);

    // The backing is a sibling of the reward row, not a child; inside the row the layout group
    // would line it up beside the icon and the amount.
    LayoutShapes::Box(card, "RewardBack", RowColor, {0, -95}, RewardRowSize);
    auto& rewardRow = LayoutShapes::Rect(card, "RewardGroup", {0, -95}, RewardRowSize);
    auto& rewardGroup = rewardRow.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    rewardGroup.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    rewardGroup.SetSpacing(20);
    // Icon and amount need no position, because the layout group places them: 120 + 20 + 300 = 440
    // units, centred in a row of 640.
    LayoutShapes::Box(rewardRow, "CashIcon", Color::White(), {}, {CashIconSize, CashIconSize}, "icon_cash")
        .SetPreserveAspect(true);
    auto& earned = LayoutShapes::Label(rewardRow, "EarnedMoneyText", "",
                                       {.FontSize = 100, .Color = RewardInk, .Position = {}, .Size = {300, 130}});

    auto& stations = LayoutShapes::Label(card, "StationsText", "",
                                         {.FontSize = 32, .Color = SoftInk, .Position = {0, -200}, .Size = {800, 44},
                                          .Bold = false});

    auto& claim = SquashingButton(card, "ClaimButton", "button_green", {-200, -300});
    claim.GetGameObject().AddComponent<PlayBuyButtonSound>();
    LayoutShapes::Label(LayoutShapes::RectOf(claim), "Label", "Claim",
                        {.FontSize = 64, .Color = Color::White(), .Position = {0, 8}, .Size = {ButtonSize.x - 40, 100}});
    auto& twice = SquashingButton(card, "DoubleButton", "button_yellow", {200, -300});
    twice.GetGameObject().AddComponent<PlayButtonSound>();
    LayoutShapes::Box(LayoutShapes::RectOf(twice), "VideoIcon", Color::White(), {-70, 8}, {96, 96}, "icon_video")
        .SetPreserveAspect(true);
    LayoutShapes::Label(LayoutShapes::RectOf(twice), "Label", "x2",
                        {.FontSize = 72, .Color = Ink, .Position = {50, 8}, .Size = {140, 100}});

    // Added after all the parts it refers to, and still on the inactive root, so the setters below
    // run before it wakes.
    auto& menu = root.GetGameObject().AddComponent<WelcomeBackMenu>();
    menu.SetTimeText(&timeText);
    menu.SetTimeSlider(&slider);
    menu.SetEarnedMoneyText(&earned);
    menu.SetStationsText(&stations);
    menu.SetPanel(&panel);
    menu.SetRewardGroup(&rewardGroup);
    claim.OnClick().Add({&menu, &WelcomeBackMenu::ClaimReward});

    // No menu method is bound to this button here. The video component gets the button and the
    // name of the placement, so the doubled reward depends on that name matching the one used
    // elsewhere, hence the shared constant.
    auto& video = twice.GetGameObject().AddComponent<RewardedVideoButton>();
    video.SetPlacement(std::string(LoadScene::ClaimDoubleRewardPlacement));
    video.SetButton(&twice);

    // Hidden from the start, before the first frame draws it.
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    root.GetGameObject().SetActive(true);
    return menu;
}

} // namespace civic::game
