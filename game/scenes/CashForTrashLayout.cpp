#include "game/scenes/CashForTrashLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/ads/RewardedVideoButton.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/cashfortrash/CashForTrashDesign.hpp"
#include "game/cashfortrash/UITrashCash.hpp"
#include "game/cashfortrash/UITrashCashButton.hpp"
#include "game/cashfortrash/UITrashCashItem.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/scenes/GameplaySceneArt.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

static_assert(UITrashCash::DoublePlacement == LoadScene::CashForTrashRewardPlacement);

constexpr Vec2 CardSize{960, 1320};
constexpr Vec2 PotSize{270, 100};
constexpr float PotIconSize = 96;
constexpr float ItemSpacing = 225;
constexpr float ItemsY = -40;
constexpr Vec2 RevealSize{150, 150};
constexpr Vec2 ResultButtonSize{360, 140};
constexpr Vec2 LabelPillSize{150, 56};
constexpr Color Dim = Color::Hex(0x0B1220, 0.65f);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color SoftInk = Color::Hex(0x5A6078);
constexpr Color PillColor = Color::Hex(0x0F1B2B, 0.75f);
constexpr Color PotColor = Color::Hex(0xF3E6CC);
constexpr Color Gold = Color::Hex(0xFFC83D);

constexpr std::string_view ButtonSkeleton = "trash_cash_button";
constexpr std::string_view ResultSkeleton = "trash_result";
constexpr std::string_view ButtonOn = "on";
constexpr std::string_view ButtonOff = "off";
constexpr std::string_view ItemIdle = "idle";
constexpr std::string_view ItemShake = "shake";
constexpr std::string_view ItemOpen = "open";
constexpr std::string_view ResultAppear = "appear";
constexpr std::string_view ResultIdle = "idle";

std::string ItemSkeleton(const std::string& art) { return "trash_item_" + art; }

void RegisterArt(engine::Application& app, const CashForTrashDesign& design)
{
    using engine::AnimationLook;
    auto button = std::make_shared<engine::SkeletonData>();
    button->Name = std::string(ButtonSkeleton);
    button->Sprite = "icon_trash_cash";
    button->Animations.push_back(GameplaySceneArt::Clip(std::string(ButtonOn), 1.2f, AnimationLook::Pulse, 0.08f));
    button->Animations.push_back(GameplaySceneArt::Clip(std::string(ButtonOff), 1.0f, AnimationLook::None, 0));
    GameplaySceneArt::RegisterOnce(app, button);

    for (const auto& art : design.Items) {
        auto item = std::make_shared<engine::SkeletonData>();
        item->Name = ItemSkeleton(art);
        item->Sprite = art;
        item->Animations.push_back(GameplaySceneArt::Clip(std::string(ItemIdle), 2.4f, AnimationLook::Bob, 0.02f));
        item->Animations.push_back(GameplaySceneArt::Clip(std::string(ItemShake), 0.5f, AnimationLook::Shake, 8, 3));
        item->Animations.push_back(GameplaySceneArt::Clip(std::string(ItemOpen), 0.4f, AnimationLook::Squash, 0.18f));
        GameplaySceneArt::RegisterOnce(app, item);
    }

    auto result = std::make_shared<engine::SkeletonData>();
    result->Name = std::string(ResultSkeleton);
    result->Sprite = "trash_result_win";
    result->Animations.push_back(GameplaySceneArt::Clip(std::string(ResultAppear), 0.5f, AnimationLook::FadeIn, 0));
    result->Animations.push_back(GameplaySceneArt::Clip(std::string(ResultIdle), 1.6f, AnimationLook::Pulse, 0.04f));
    result->Skins.push_back({std::string(UITrashCash::WinSkin), "trash_result_win"});
    result->Skins.push_back({std::string(UITrashCash::FailSkin), "trash_result_fail"});
    GameplaySceneArt::RegisterOnce(app, result);
}

engine::SkeletonAnimation& AnimatedImage(RectTransform& parent, std::string name, Vec2 position, Vec2 size,
                                         std::string_view skeleton, engine::Application& app)
{
    auto& rect = LayoutShapes::Rect(parent, std::move(name), position, size);
    auto& graphic = rect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    graphic.SetPreserveAspect(true);
    graphic.SetRaycastTarget(false);
    auto& art = rect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(GameplaySceneArt::Find(app, skeleton));
    return art;
}

engine::Button& PictureButton(RectTransform& parent, std::string name, std::string sprite, Vec2 position, Vec2 size)
{
    auto& button = LayoutShapes::PictureButton(parent, std::move(name), std::move(sprite), position, size);
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.GetGameObject().AddComponent<PlayButtonSound>();
    return button;
}

engine::Text& ButtonLabel(engine::Button& button, std::string text, Color ink, Vec2 position = {0, 8},
                          float width = ResultButtonSize.x - 40)
{
    return LayoutShapes::Label(LayoutShapes::RectOf(button), "Label", std::move(text),
                               {.FontSize = 56, .Color = ink, .Position = position, .Size = {width, 100}});
}

} // namespace

CashForTrashLayout::Built CashForTrashLayout::Build(engine::Application& app, RectTransform& hudCanvas,
                                                   RectTransform& buttons, const CashForTrashDesign& design)
{
    RegisterArt(app, design);
    Built built;

    // The HUD button, hidden by the hidden-objects event until its lesson is passed.
    auto& button = PictureButton(buttons, "TrashCashButton", "", {}, ButtonSize);
    LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0, 1}, ButtonPosition, ButtonSize);
    if (auto* face = button.GetComponent<engine::Image>())
        face->SetColor(Color::White().WithAlpha(0));
    engine::GameObject& buttonObject = button.GetGameObject();
    buttonObject.SetActive(false);
    auto& buttonRect = LayoutShapes::RectOf(button);
    auto& buttonArt = AnimatedImage(buttonRect, "Art", {}, ButtonSize, ButtonSkeleton, app);
    LayoutShapes::Box(buttonRect, "LabelPill", PillColor, {0, -ButtonSize.y / 2 - 10}, LabelPillSize);
    auto& timer = LayoutShapes::Label(buttonRect, "Label", "", {.FontSize = 40, .Color = Gold,
                                                               .Position = {0, -ButtonSize.y / 2 - 10},
                                                               .Size = LabelPillSize});
    auto& cooldown = buttonObject.AddComponent<UITrashCashButton>();
    cooldown.SetElements({.Button = &button,
                          .Label = &timer,
                          .AnimationView = &buttonArt,
                          .On = std::string(ButtonOn),
                          .Off = std::string(ButtonOff),
                          .Panel = nullptr});
    cooldown.SetDuration(design.Cooldown);
    cooldown.SetTimeRemaining(design.FirstCooldown);
    built.Button = &cooldown;

    // The panel, over the HUD; its component stays on an object that never sleeps.
    auto& root = engine::CreateRect(hudCanvas, "CashForTrash");
    engine::StretchToParent(root);
    // Wired while asleep, so that every component wakes with its references in place.
    root.GetGameObject().SetActive(false);
    auto& panelRect = engine::CreateRect(root, "Panel");
    engine::StretchToParent(panelRect);
    auto& backdrop = engine::CreateImage(panelRect, "Backdrop", Dim);
    engine::StretchToParent(*backdrop.GetRectTransform());
    auto& card = LayoutShapes::Rect(panelRect, "Card", {0, -40}, CardSize);
    LayoutShapes::Box(card, "Frame", Color::White(), {}, CardSize, "panel");
    LayoutShapes::Box(card, "Header", Color::White(), {0, CardSize.y / 2 - 20}, {760, 176}, "panel_header");
    LayoutShapes::Label(card, "Title", "Cash for trash",
                        {.FontSize = 76, .Color = Color::White(), .Position = {0, CardSize.y / 2 - 6}, .Size = {700, 110}});

    // The picks left and the pots.
    LayoutShapes::Label(card, "MovesCaption", "Picks left",
                        {.FontSize = 46, .Color = SoftInk, .Position = {-80, 440}, .Size = {300, 70}, .Bold = false});
    auto& moves = LayoutShapes::Label(card, "Moves", "10", {.FontSize = 72, .Color = Ink, .Position = {110, 440},
                                                            .Size = {140, 90}});
    std::vector<UITrashCash::RewardData> rewards;
    for (std::size_t i = 0; i < design.Rewards.size(); ++i) {
        const auto& reward = design.Rewards[i];
        const float x = (static_cast<float>(i) - 1) * (PotSize.x + 30);
        auto& pot = LayoutShapes::Box(card, "Pot " + std::string(ToString(reward.Name)), PotColor, {x, 300}, PotSize);
        auto& potRect = LayoutShapes::RectOf(pot);
        auto& icon = LayoutShapes::Box(potRect, "Icon", Color::White(), {-PotSize.x / 2 + 50, 0},
                                       {PotIconSize, PotIconSize}, reward.Icon);
        icon.SetPreserveAspect(true);
        auto& label = LayoutShapes::Label(potRect, "Amount", "0", {.FontSize = 52, .Color = Ink, .Position = {40, 0},
                                                                    .Size = {PotSize.x - 110, PotSize.y}});
        UITrashCash::RewardData data;
        data.Name = reward.Name;
        data.Label = &label;
        data.MovePoint = &LayoutShapes::RectOf(icon);
        data.Icon = reward.Icon;
        rewards.push_back(std::move(data));
    }

    // The items.
    std::vector<engine::Ref<UITrashCashItem>> items;
    for (std::size_t i = 0; i < design.Items.size(); ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(design.Items.size()) - 1) / 2) * ItemSpacing;
        auto& button = LayoutShapes::PictureButton(card, "Item " + std::to_string(i + 1), "", {x, ItemsY}, ItemSize);
        if (auto* face = button.GetComponent<engine::Image>())
            face->SetColor(Color::White().WithAlpha(0));
        button.GetGameObject().AddComponent<PlayButtonSound>();
        auto& buttonRect = LayoutShapes::RectOf(button);
        auto& art = AnimatedImage(buttonRect, "Art", {}, ItemSize, ItemSkeleton(design.Items[i]), app);
        auto& reveal = LayoutShapes::Box(buttonRect, "Reward", Color::White(), {}, RevealSize);
        reveal.SetPreserveAspect(true);
        reveal.GetGameObject().SetActive(false);
        auto& item = button.GetGameObject().AddComponent<UITrashCashItem>();
        item.SetElements({.AnimationView = &art,
                          .IdleAnimation = std::string(ItemIdle),
                          .ShakeAnimation = std::string(ItemShake),
                          .OpenAnimation = std::string(ItemOpen),
                          .RewardImage = &reveal});
        button.OnClick().Add({&item, &UITrashCashItem::OnCLick});
        items.emplace_back(&item);
    }
    LayoutShapes::Label(card, "Hint",
                        fmt::format("Every pick wins a prize until {} picks are left; after that one item hides a "
                                    "fish bone.",
                                    UITrashCash::SafeMoves - 1),
                        {.FontSize = 40, .Color = SoftInk, .Position = {0, -280}, .Size = {820, 130}, .Bold = false})
        .SetWrap(true);

    // The result screen, over the items.
    auto& resultRect = LayoutShapes::Rect(card, "Result", {0, -120}, {CardSize.x - 40, 760});
    LayoutShapes::Box(resultRect, "Back", Color::Hex(0xFFF6E6), {}, {CardSize.x - 40, 760});
    auto& resultArt = AnimatedImage(resultRect, "ResultArt", {0, 170}, {320, 320}, ResultSkeleton, app);
    std::vector<engine::Text*> resultLabels;
    for (std::size_t i = 0; i < design.Rewards.size(); ++i) {
        const float x = (static_cast<float>(i) - 1) * 270;
        LayoutShapes::Box(resultRect, "ResultIcon " + std::to_string(i), Color::White(), {x - 70, -40}, {80, 80},
                          design.Rewards[i].Icon)
            .SetPreserveAspect(true);
        auto& label = LayoutShapes::Label(resultRect, "ResultAmount " + std::to_string(i), "0",
                                          {.FontSize = 52, .Color = Ink, .Position = {x + 30, -40}, .Size = {170, 80}});
        rewards[i].ResultLabel = &label;
    }
    auto& x2 = PictureButton(resultRect, "X2Button", "button_yellow", {-200, -230}, ResultButtonSize);
    LayoutShapes::Box(LayoutShapes::RectOf(x2), "VideoIcon", Color::White(), {-80, 8}, {90, 90}, "icon_video")
        .SetPreserveAspect(true);
    ButtonLabel(x2, "x2", Ink, {50, 8}, 160);
    LayoutShapes::Label(LayoutShapes::RectOf(x2), "WinTitle", "You won!",
                        {.FontSize = 80, .Color = Color::Hex(0x23873A), .Position = {200, 590}, .Size = {800, 110}});
    auto& video = x2.GetGameObject().AddComponent<RewardedVideoButton>();
    video.SetPlacement(std::string(UITrashCash::DoublePlacement));
    video.SetButton(&x2);
    auto& claim = PictureButton(resultRect, "ClaimButton", "button_green", {200, -230}, ResultButtonSize);
    ButtonLabel(claim, "Claim", Color::White());
    auto& giveUp = PictureButton(resultRect, "GiveUpButton", "button_grey", {-200, -230}, ResultButtonSize);
    ButtonLabel(giveUp, "Give up", Ink);
    LayoutShapes::Label(LayoutShapes::RectOf(giveUp), "FailTitle", "A fish bone!",
                        {.FontSize = 80, .Color = Color::Hex(0xC0392B), .Position = {200, 590}, .Size = {800, 110}});
    auto& keepOn = PictureButton(resultRect, "ContinueButton", "button_blue", {200, -230}, ResultButtonSize);
    LayoutShapes::Box(LayoutShapes::RectOf(keepOn), "GemIcon", Color::White(), {-70, 8}, {80, 80}, "icon_gem")
        .SetPreserveAspect(true);
    ButtonLabel(keepOn, std::to_string(design.ContinueCost), Color::White(), {40, 8}, 160);

    auto& panel = root.GetGameObject().AddComponent<UITrashCash>();
    panel.SetElements({.Panel = &panelRect.GetGameObject(),
                       .Items = std::move(items),
                       .MovesLabel = &moves,
                       .WrongSprite = design.WrongIcon,
                       .Result = &resultRect.GetGameObject(),
                       .ResultSkeleton = &resultArt,
                       .ResultApear = std::string(ResultAppear),
                       .ResultIdle = std::string(ResultIdle),
                       .ResultX2 = &x2.GetGameObject(),
                       .ResultClaim = &claim.GetGameObject(),
                       .ResultContinue = &keepOn.GetGameObject(),
                       .ResultGiveUp = &giveUp.GetGameObject(),
                       .ContinueButton = &keepOn});
    panel.SetRewardDatas(std::move(rewards));
    panel.SetShakeDelay(design.ShakeDelay);
    panel.SetContinueCost(design.ContinueCost);
    engine::Ref<UITrashCash> panelRef(&panel);
    claim.OnClick().Add([panelRef] {
        if (auto* p = panelRef.Get())
            p->ClaimClick();
    });
    keepOn.OnClick().Add([panelRef] {
        if (auto* p = panelRef.Get())
            p->ContinueClick();
    });
    giveUp.OnClick().Add([panelRef] {
        if (auto* p = panelRef.Get())
            p->GiveUpCLick();
    });
    built.Panel = &panel;
    auto buttonElements = cooldown.SceneElements();
    buttonElements.Panel = &panel;
    cooldown.SetElements(std::move(buttonElements));


    root.GetGameObject().SetActive(true);
    buttonObject.SetActive(true);
    return built;
}

} // namespace civic::game
