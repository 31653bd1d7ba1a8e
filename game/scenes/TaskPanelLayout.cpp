#include "game/scenes/TaskPanelLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/animation/SkeletonData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/widgets/ButtonTaskAnimationUI.hpp"
#include "game/widgets/NotificationIconUI.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"
#include "game/scenes/AnimatedButtonArt.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/SceneUi.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/tasks/TaskItemUI.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <string>
#include <utility>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 CardSize{940, 1050};
constexpr float HeaderHeight = 150;
constexpr Vec2 RowSize{860, 250};
constexpr float RowSpacing = 28;
constexpr Vec2 ClaimButtonSize{250, 124};
constexpr float BadgeSize = 70;
constexpr Color Shade = Color::Hex(0x0B1220, 0.55f);
constexpr Color CardColor = Color::Hex(0xFFF6E6);
constexpr Color CardRim = Color::Hex(0xE8D6B8);
constexpr Color RowColor = Color::Hex(0xFFFFFF);
constexpr Color RowRim = Color::Hex(0xEEDFC6);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color GemInk = Color::Hex(0x7E36C8);

engine::Prefab RowTemplate(std::shared_ptr<const engine::SkeletonData> rewardArt)
{
    return engine::MakeUiPrefab("TaskItem", [rewardArt](engine::GameObject& root) {
        auto& rect = *root.GetTransformAs<RectTransform>();
        rect.SetSizeDelta(RowSize);
        auto& group = root.AddComponent<engine::CanvasGroup>();
        // Rows fade in when shown.
        group.SetAlpha(0);
        auto& utilities = root.AddComponent<kit::CanvasGroupUtilities>();
        auto& item = root.AddComponent<TaskItemUI>();
        item.SetCanvasGroup(&utilities);

        LayoutShapes::Box(rect, "Rim", RowRim, {0, 0}, RowSize);
        LayoutShapes::Box(rect, "Face", RowColor, {0, 4}, {RowSize.x - 12, RowSize.y - 16});

        item.SetTaskNameText(&LayoutShapes::Label(rect, "TaskNameText", "",
                                                  {.FontSize = 38, .Color = Ink, .Position = {-135, 68},
                                                   .Size = {560, 70}, .Alignment = engine::TextAnchor::MiddleLeft}));

        // Title and bar end short of the button.
        constexpr Vec2 barSize{540, 48};
        constexpr Vec2 barAt{-140, -4};
        LayoutShapes::Box(rect, "FillTrack", Color::White(), barAt, barSize, "bar_back");
        auto& fill = LayoutShapes::Box(rect, "FillImage", Color::White(), barAt, barSize, "bar_fill");
        fill.SetFillMethod(engine::FillMethod::Horizontal);
        fill.SetFillOrigin(0);
        item.SetFillImage(&fill);
        item.SetTaskAmountText(&LayoutShapes::Label(rect, "TaskAmountText", "",
                                                    {.FontSize = 36, .Color = Color::White(), .Position = barAt,
                                                     .Size = barSize}));

        constexpr Vec2 gemAt{-380, -78};
        auto& gem = LayoutShapes::Box(rect, "RewardIconImage", Color::White(), gemAt, {72, 72});
        gem.SetPreserveAspect(true);
        item.SetRewardIconImage(&gem);
        item.SetRewardAmountText(&LayoutShapes::Label(rect, "RewardAmountText", "",
                                                      {.FontSize = 48, .Color = GemInk,
                                                       .Position = {gemAt.x + 170, gemAt.y}, .Size = {260, 72},
                                                       .Alignment = engine::TextAnchor::MiddleLeft}));

        auto& button = LayoutShapes::PictureButton(rect, "ClaimButton", "button_grey",
                                                   {RowSize.x / 2 - ClaimButtonSize.x / 2 - 30, 0}, ClaimButtonSize,
                                                   true);
        auto& text = LayoutShapes::Label(LayoutShapes::RectOf(button), "ButtonText", "",
                                         {.FontSize = 50, .Color = Color::White(), .Position = {0, 6},
                                          .Size = ClaimButtonSize});
        auto& claim = AnimatedButtonArt::Animate<ButtonTaskAnimationUI>(button);
        claim.SetButtonText(&text);
        item.SetClaimButton(&claim);

        // Waits switched off until a claim plays it, so it shows nothing before.
        auto& burst = LayoutShapes::Rect(rect, "RewardAnimation", gemAt, {220, 220});
        burst.GetGameObject().SetActive(false);
        burst.GetGameObject().AddComponent<engine::SkeletonGraphic>().SetRaycastTarget(false);
        auto& animation = burst.GetGameObject().AddComponent<engine::SkeletonAnimation>();
        animation.SetSkeletonData(rewardArt);
        item.SetRewardAnimation(&animation);
    });
}

TaskPanelUI& BuildPanel(engine::Application& app, RectTransform*& rows)
{
    auto& canvas = *SceneUi::Canvas(app, "TaskPanelCanvas", TaskPanelLayout::CanvasSortingOrder)
                        .GetTransformAs<RectTransform>();
    auto& root = engine::CreateRect(canvas, "TaskPanel");
    engine::StretchToParent(root);
    root.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& utilities = root.GetGameObject().AddComponent<kit::CanvasGroupUtilities>();
    auto& panel = root.GetGameObject().AddComponent<TaskPanelUI>();
    panel.SetCanvasGroupUtilities(&utilities);

    // The shade takes every touch while the panel is open, so the city does not move behind it;
    // a tap on it closes the panel like the close button.
    auto& shade = LayoutShapes::PictureButton(root, "Shade", "");
    engine::StretchToParent(LayoutShapes::RectOf(shade));
    if (auto* image = shade.GetComponent<engine::Image>())
        image->SetColor(Shade);
    const engine::Delegate<void()> close(&panel, &TaskPanelUI::HidePanel);
    shade.OnClick().Add(close);

    auto& card = LayoutShapes::Rect(root, "Card", {0, 0}, CardSize);
    LayoutShapes::Box(card, "Shadow", Color::Hex(0x000000, 0.25f), {10, -14}, CardSize);
    LayoutShapes::Box(card, "Rim", CardRim, {0, 0}, {CardSize.x + 16, CardSize.y + 16});
    // The card catches touches that miss the rows, so they do not reach the shade and close it.
    auto& face = LayoutShapes::Box(card, "Face", CardColor, {0, 0}, CardSize);
    face.SetRaycastTarget(true);
    const float headerY = CardSize.y / 2 - HeaderHeight / 2 - 20;
    LayoutShapes::Box(card, "Header", Color::White(), {0, headerY}, {CardSize.x - 60, HeaderHeight}, "panel_header");
    LayoutShapes::Label(card, "Title", std::string(TaskPanelLayout::Title),
                        {.FontSize = 76, .Color = Color::White(), .Position = {0, headerY + 8},
                         .Size = {600, HeaderHeight}});
    auto& closeButton = LayoutShapes::PictureButton(card, "CloseButton", "icon_close",
                                                    {CardSize.x / 2 - 70, CardSize.y / 2 - 70}, {110, 110}, true);
    closeButton.OnClick().Add(close);
    closeButton.GetGameObject().AddComponent<PlayButtonSound>();

    const float columnTop = headerY - HeaderHeight / 2 - 30;
    const float columnHeight = 3 * RowSize.y + 2 * RowSpacing;
    auto& column = LayoutShapes::Rect(card, "TaskItemParent", {0, columnTop - columnHeight / 2},
                                      {RowSize.x, columnHeight});
    auto& layout = column.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.SetSpacing(RowSpacing);
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    panel.SetTaskItemParent(&column);
    rows = &column;
    return panel;
}

engine::Button& BuildButton(RectTransform& hudCanvas, TaskPanelUI& panel)
{
    auto& button =
        LayoutShapes::PictureButton(hudCanvas, "TaskButton", std::string(TaskPanelLayout::DefaultIcon), true);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    auto& rect = LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0, 0}, TaskPanelLayout::ButtonInset,
                                      TaskPanelLayout::ButtonSize);
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.OnClick().Add(engine::Delegate<void()>(&panel, &TaskPanelUI::ShowPanel));

    const Vec2 size = TaskPanelLayout::ButtonSize;
    auto& badge = LayoutShapes::Box(rect, "Notification", Color::White(), {size.x / 2 - 18, size.y / 2 - 18},
                                    {BadgeSize, BadgeSize}, "badge_alert");
    badge.SetPreserveAspect(true);
    badge.GetGameObject().AddComponent<NotificationIconUI>().SetIcon(&badge.GetTransform());

    panel.SetButtonImage(button.GetComponent<engine::Image>());
    panel.SetNotificationObject(&badge.GetGameObject());
    panel.SetDefaultIcon(std::string(TaskPanelLayout::DefaultIcon));
    panel.SetCompletedIcon(std::string(TaskPanelLayout::CompletedIcon));
    return button;
}

} // namespace

TaskPanelLayout::Built TaskPanelLayout::Build(engine::Application& app, RectTransform& hudCanvas,
                                              std::shared_ptr<const TaskDataContainer> tasks,
                                              std::shared_ptr<const engine::SkeletonData> rewardArt)
{
    RectTransform* rows = nullptr;
    TaskPanelUI& panel = BuildPanel(app, rows);
    engine::Button& button = BuildButton(hudCanvas, panel);

    auto& manager = app.CreateGameObject("TaskManager").AddComponent<TaskManager>();
    manager.SetTaskDataContainer(std::move(tasks));
    manager.SetTaskPanelUI(&panel);
    manager.SetTaskItemParent(rows);
    manager.SetTaskItemUITemplate(RowTemplate(std::move(rewardArt)));
    return {&manager, &panel, &button};
}

} // namespace civic::game
