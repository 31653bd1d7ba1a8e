#include "game/scenes/SceneUpgradesLayout.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/chapters/SceneUpgradeBook.hpp"
#include "game/chapters/UISceneUpgradeElement.hpp"
#include "game/chapters/UISceneUpgrades.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/hud/TopPanelUI.hpp"
#include "game/media/PlayButtonSound.hpp"
#include "game/rewards/Chest.hpp"
#include "game/rewards/ChestItem.hpp"
#include "game/widgets/UIChestClaim.hpp"
#include "game/scenes/LayoutShapes.hpp"
#include "game/scenes/MiniGameArt.hpp"
#include "game/scenes/SceneUi.hpp"
#include "game/widgets/TweenButtonAnimation.hpp"

#include <string>

namespace civic::game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Color Shade = Color::Hex(0x1B2A40, 0.92f);
constexpr Color DialogShade = Color::Hex(0x000000, 0.45f);
constexpr Color CardRim = Color::Hex(0xE8D6B8);
constexpr Color CardColor = Color::Hex(0xFFF6E6);
constexpr Color Ink = Color::Hex(0x2B2F4A);
constexpr Color Light = Color::White();
constexpr Color PillColor = Color::Hex(0x0F1B2B, 0.7f);

constexpr float PictureY = 130;
constexpr Vec2 PriceButtonSize{170, 86};
constexpr Vec2 BarSize{640, 44};
constexpr float BarY = -440;
constexpr float ChestClaimSize = 200;
constexpr Vec2 DialogSize{720, 500};
constexpr Vec2 WideButtonSize{360, 130};
constexpr Vec2 BannerSize{1000, 375};

/// A yellow pill with a star and the price on it.
UISceneUpgradeElement& Element(RectTransform& chapter, const SceneUpgradeBook::Element& data)
{
    auto& picture = LayoutShapes::Box(chapter, "Element " + data.Id, Color::White(), data.Position, data.Size, data.Picture);
    auto& element = picture.GetGameObject().AddComponent<UISceneUpgradeElement>();
    auto& button = LayoutShapes::PictureButton(chapter, "Buy " + data.Id, "button_yellow", data.Position, PriceButtonSize);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    auto& face = LayoutShapes::RectOf(button);
    LayoutShapes::Box(face, "Star", Color::White(), {-40, 4}, {58, 58}, "icon_star").SetPreserveAspect(true);
    LayoutShapes::Label(face, "Price", std::to_string(data.Price),
                        {.FontSize = 48, .Color = Ink, .Position = {26, 4}, .Size = {80, 70}});
    auto& group = button.GetGameObject().AddComponent<engine::CanvasGroup>();
    element.SetElements({&picture, &button, &group, data.Price});
    return element;
}

UIChestClaim& ChestClaimWidget(engine::Application& app, RectTransform& root, Chest& chest)
{
    auto& rect = LayoutShapes::Rect(root, "ChestClaim", {BarSize.x / 2 + 40, BarY}, {ChestClaimSize, ChestClaimSize});
    rect.GetGameObject().AddComponent<engine::SkeletonGraphic>().SetRaycastTarget(false);
    auto& art = rect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(MiniGameArt::Get(app, MiniGameArt::ChestClaimSkeleton));
    auto& claim = rect.GetGameObject().AddComponent<UIChestClaim>();
    UIChestClaim::Elements elements;
    elements.AnimationView = &art;
    elements.DefaultAnimation = MiniGameArt::ChestClaimIdle(0);
    for (int k = 1; k <= UIChestClaim::ChestStars; ++k)
        elements.Datas.push_back({MiniGameArt::ChestClaimStar(k), MiniGameArt::ChestClaimIdle(k)});
    // The star starts where a bought element's button was: the middle of the picture.
    auto& star = LayoutShapes::Box(root, "FlyingStar", Color::White(), {0, PictureY}, {90, 90}, "icon_star");
    star.SetPreserveAspect(true);
    star.GetGameObject().SetActive(false);
    elements.Star = star.GetRectTransform();
    claim.SetElements(elements);
    claim.WhenChestOpens().Add(engine::Delegate<void()>(&chest, &Chest::SHow));
    return claim;
}

/// The dialog's card: the price and the unlock button, and a close button.
void UnlockDialog(RectTransform& root, UISceneUpgrades::Elements& e, UISceneUpgrades& panel)
{
    auto& dialog = engine::CreateRect(root, "UnlockPanel");
    engine::StretchToParent(dialog);
    e.UnlockPanel = &dialog.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& shade = LayoutShapes::PictureButton(dialog, "Shade", "");
    engine::StretchToParent(LayoutShapes::RectOf(shade));
    shade.GetComponent<engine::Image>()->SetColor(DialogShade);
    shade.OnClick().Add(engine::Delegate<void()>(&panel, &UISceneUpgrades::CloseUpgradePanel));
    auto& card = LayoutShapes::Rect(dialog, "Card", {0, 0}, DialogSize);
    LayoutShapes::Box(card, "Rim", CardRim, {0, 0}, {DialogSize.x + 16, DialogSize.y + 16});
    LayoutShapes::Box(card, "Face", CardColor, {0, 0}, DialogSize).SetRaycastTarget(true);
    LayoutShapes::Label(card, "Question", "Unlock for",
                        {.FontSize = 58, .Color = Ink, .Position = {0, 150}, .Size = {600, 90}});
    LayoutShapes::Box(card, "Star", Color::White(), {-60, 30}, {110, 110}, "icon_star").SetPreserveAspect(true);
    e.UnlockPanelText = &LayoutShapes::Label(card, "Price", "",
                                             {.FontSize = 84, .Color = Ink, .Position = {50, 30}, .Size = {160, 110},
                                              .Alignment = engine::TextAnchor::MiddleLeft});
    auto& unlock = LayoutShapes::PictureButton(card, "UnlockButton", "button_green", {0, -140}, WideButtonSize);
    LayoutShapes::Label(LayoutShapes::RectOf(unlock), "Label", std::string(SceneUpgradesLayout::UnlockLabel),
                        {.FontSize = 56, .Color = Light, .Position = {0, 6}, .Size = WideButtonSize});
    unlock.GetGameObject().AddComponent<PlayButtonSound>();
    unlock.OnClick().Add(engine::Delegate<void()>([target = engine::Ref<UISceneUpgrades>(&panel)] {
        if (target)
            target->Unlock();
    }));
    auto& close = LayoutShapes::PictureButton(card, "CloseButton", "icon_close",
                                              {DialogSize.x / 2 - 60, DialogSize.y / 2 - 60}, {100, 100}, true);
    close.OnClick().Add(engine::Delegate<void()>(&panel, &UISceneUpgrades::CloseUpgradePanel));
}

/// The banner with the chapter's title and description, and the next-chapter control.
void FinalScreen(engine::Application& app, RectTransform& root, UISceneUpgrades::Elements& e, UISceneUpgrades& panel)
{
    auto& screen = engine::CreateRect(root, "FinalScreen");
    engine::StretchToParent(screen);
    e.FinalScreen = &screen.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& shade = engine::CreateImage(screen, "Shade", DialogShade);
    engine::StretchToParent(*shade.GetRectTransform());
    auto& banner = LayoutShapes::Rect(screen, "Banner", {0, 360}, BannerSize);
    banner.GetGameObject().AddComponent<engine::SkeletonGraphic>().SetRaycastTarget(false);
    auto& art = banner.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(MiniGameArt::Get(app, MiniGameArt::ChapterDoneSkeleton));
    e.FinalScreenGraphic = &art;
    // Over the ribbon's middle band (its lower 170 of 384 units less the tails).
    e.Title = &LayoutShapes::Label(banner, "Title", "",
                                   {.FontSize = 60, .Color = Ink, .Position = {0, -45}, .Size = {760, 110}});
    e.Description = &LayoutShapes::Label(screen, "Description", "",
                                         {.FontSize = 46, .Color = Light, .Position = {0, 20}, .Size = {900, 300},
                                          .Bold = false});
    e.Description->SetWrap(true);
    auto& next = LayoutShapes::PictureButton(screen, "NewChapter", "button_green", {0, -300}, {460, 140});
    LayoutShapes::Label(LayoutShapes::RectOf(next), "Label", std::string(SceneUpgradesLayout::NewChapterLabel),
                        {.FontSize = 54, .Color = Light, .Position = {0, 6}, .Size = {440, 140}});
    next.GetGameObject().AddComponent<PlayButtonSound>();
    next.OnClick().Add(engine::Delegate<void()>(&panel, &UISceneUpgrades::ShowNewChapter));
    e.NewChapter = &next.GetGameObject();
}

Chest& ChestPopUp(engine::Application& app, const SceneUpgradeBook& book)
{
    auto& canvas = *SceneUi::Canvas(app, "ChestCanvas", SceneUpgradesLayout::ChestCanvasOrder).GetTransformAs<RectTransform>();
    auto& root = engine::CreateRect(canvas, "Chest");
    engine::StretchToParent(root);
    root.GetGameObject().SetActive(false);
    auto& chest = root.GetGameObject().AddComponent<Chest>();
    Chest::Elements e;
    auto& shade = engine::CreateImage(root, "Shade", DialogShade);
    engine::StretchToParent(*shade.GetRectTransform());

    // Behind the chest, so that they show only once they fly out of it.
    for (std::size_t i = 0; i < book.ChestRewards.size(); ++i) {
        auto& image = LayoutShapes::Box(root, "GearItem", Color::White(), {0, -40}, {200, 200});
        auto& item = image.GetGameObject().AddComponent<ChestItem>();
        item.SetImage(&image);
        image.GetGameObject().SetActive(false);
        e.GearItems.emplace_back(&item);
    }
    // The whole chest is its own tap target: each tap lets the next item out.
    auto& tap = LayoutShapes::PictureButton(root, "ChestButton", "", {0, -80}, {520, 520});
    tap.GetComponent<engine::Image>()->SetColor(Color::Hex(0xFFFFFF, 0.0f));
    tap.OnClick().Add(engine::Delegate<void()>(&chest, &Chest::Open));
    auto& artRect = LayoutShapes::Rect(root, "ChestArt", {0, -80}, {480, 480});
    artRect.GetGameObject().AddComponent<engine::SkeletonGraphic>().SetRaycastTarget(false);
    auto& art = artRect.GetGameObject().AddComponent<engine::SkeletonAnimation>();
    art.SetSkeletonData(MiniGameArt::Get(app, MiniGameArt::ChestSkeleton));
    e.AnimationView = &art;
    LayoutShapes::Label(root, "Hint", "Tap the chest",
                        {.FontSize = 50, .Color = Light, .Position = {0, -500}, .Size = {700, 80}});
    auto& badge = LayoutShapes::Box(root, "Count", Color::Hex(0xE5334E), {170, 120}, {100, 100});
    e.Label = &LayoutShapes::Label(LayoutShapes::RectOf(badge), "Label", "",
                                   {.FontSize = 60, .Color = Light, .Position = {0, 2}, .Size = {100, 100}});
    e.StartPoint = &LayoutShapes::Rect(root, "StartPoint", {0, -40}, {10, 10}).GetTransform();
    e.EndPoint = &LayoutShapes::Rect(root, "EndPoint", {0, 460}, {10, 10}).GetTransform();

    auto& result = engine::CreateRect(root, "ResultPanel");
    engine::StretchToParent(result);
    e.ResultPanel = &result.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& card = LayoutShapes::Rect(result, "Card", {0, 0}, {820, 760});
    LayoutShapes::Box(card, "Rim", CardRim, {0, 0}, {836, 776});
    LayoutShapes::Box(card, "Face", CardColor, {0, 0}, {820, 760}).SetRaycastTarget(true);
    LayoutShapes::Label(card, "Title", "You found", {.FontSize = 64, .Color = Ink, .Position = {0, 280}, .Size = {700, 100}});
    for (int i = 0; i < 2; ++i) {
        auto& image = LayoutShapes::Box(card, "ResultItem", Color::White(), {i == 0 ? -170.0f : 170.0f, 40}, {220, 220});
        auto& item = image.GetGameObject().AddComponent<ChestItem>();
        item.SetImage(&image);
        e.ResultItems.emplace_back(&item);
    }
    auto& collect = LayoutShapes::PictureButton(card, "CollectButton", "button_green", {0, -250}, WideButtonSize);
    LayoutShapes::Label(LayoutShapes::RectOf(collect), "Label", std::string(SceneUpgradesLayout::CollectLabel),
                        {.FontSize = 56, .Color = Light, .Position = {0, 6}, .Size = WideButtonSize});
    collect.GetGameObject().AddComponent<PlayButtonSound>();
    collect.OnClick().Add(engine::Delegate<void()>(&chest, &Chest::Hide));
    e.BackButton = &collect.GetGameObject();
    chest.SetElements(std::move(e));
    chest.SetDatas(book.ChestRewards);
    return chest;
}

} // namespace

SceneUpgradesLayout::Built SceneUpgradesLayout::Build(engine::Application& app, RectTransform& hudCanvas,
                                                      const SceneUpgradeBook& book, TopPanelUI* topPanel)
{
    Built built;
    Chest& chest = ChestPopUp(app, book);
    built.Chest = &chest;

    auto& canvas = *SceneUi::Canvas(app, "SceneUpgradesCanvas", BookCanvasOrder).GetTransformAs<RectTransform>();
    auto& holder = engine::CreateRect(canvas, "SceneUpgrades");
    engine::StretchToParent(holder);
    auto& panel = holder.GetGameObject().AddComponent<UISceneUpgrades>();
    built.Panel = &panel;

    auto& root = engine::CreateRect(holder, "Book");
    engine::StretchToParent(root);
    UISceneUpgrades::Elements e;
    e.Root = &root.GetGameObject();
    auto& shade = engine::CreateImage(root, "Shade", Shade);
    engine::StretchToParent(*shade.GetRectTransform());

    const Vec2 picture = book.PictureSize;
    auto& frame = LayoutShapes::Rect(root, "Picture", {0, PictureY}, picture);
    for (const auto& chapter : book.Chapters) {
        auto& rect = LayoutShapes::Rect(frame, "Chapter " + chapter.Id, {0, 0}, picture);
        LayoutShapes::Box(rect, "Scene", Color::White(), {0, 0}, picture, chapter.Picture);
        UISceneUpgrades::SceneData scene;
        scene.Title = chapter.Title;
        scene.Description = chapter.Description;
        scene.Root = &rect.GetGameObject();
        for (const auto& element : chapter.Elements)
            scene.Elements.emplace_back(&Element(rect, element));
        // The buttons over every picture, so that no element covers another's price.
        for (const auto& element : scene.Elements)
            element->GetElements().Button->GetTransform().SetAsLastSibling();
        e.Scenes.push_back(std::move(scene));
    }

    e.HeaderTitle = &LayoutShapes::Label(root, "HeaderTitle", "",
                                         {.FontSize = 66, .Color = Light, .Position = {0, 800}, .Size = {700, 110}});
    auto& stars = LayoutShapes::Pinned(engine::CreateRect(root, "Stars"), {0, 1}, {40, -40}, {260, 96});
    LayoutShapes::Box(stars, "Pill", PillColor, {0, 0}, {260, 96});
    LayoutShapes::Box(stars, "Icon", Color::White(), {-100, 0}, {100, 100}, "icon_star").SetPreserveAspect(true);
    auto& amount = LayoutShapes::Label(stars, "Amount", "",
                                       {.FontSize = 54, .Color = Light, .Position = {40, 0}, .Size = {170, 96}});
    auto& counter = stars.GetGameObject().AddComponent<CurrencyItemUI>();
    counter.SetCurrencyAmountTextField(&amount);
    if (topPanel) {
        topPanel->SetSceneStarsItemUI(&counter);
        e.TopPanel = &topPanel->GetGameObject();
    }

    LayoutShapes::Box(root, "BarTrack", Color::White(), {-60, BarY}, BarSize, "bar_back");
    auto& fill = LayoutShapes::Box(root, "BarFill", Color::White(), {-60, BarY}, BarSize, "bar_fill");
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    e.FilledImage = &fill;
    // The paid reward rises from the bar.
    auto& cash = LayoutShapes::Box(root, "CashReward", Color::Hex(0xFFFFFF, 0.0f), {-60, BarY + 60}, {110, 110}, "icon_cash");
    auto& gems = LayoutShapes::Box(root, "GemReward", Color::Hex(0xFFFFFF, 0.0f), {-60, BarY + 60}, {110, 110}, "icon_gem");
    for (const auto& reward : book.Rewards)
        e.RewardDatas.push_back({reward.Name, reward.Name == SceneUpgradeBook::RewardName::Money ? &cash : &gems,
                                 reward.Count});
    e.ChestClaim = &ChestClaimWidget(app, root, chest);
    e.Chest = &chest;

    UnlockDialog(root, e, panel);
    FinalScreen(app, root, e, panel);
    // Drawn over the final screen: it is the way out of the last chapter's.
    auto& back = LayoutShapes::PictureButton(root, "BackButton", "icon_close", {0, 0}, {120, 120}, true);
    LayoutShapes::Pinned(LayoutShapes::RectOf(back), {1, 1}, {-40, -40}, {120, 120});
    back.GetGameObject().AddComponent<PlayButtonSound>();
    back.OnClick().Add(engine::Delegate<void()>(&panel, &UISceneUpgrades::Hide));
    e.BackButton = &back.GetGameObject();
    panel.SetElements(std::move(e));
    root.GetGameObject().SetActive(false);

    auto& button = LayoutShapes::PictureButton(hudCanvas, "SceneUpgradesButton", "icon_book", true);
    button.GetGameObject().AddComponent<PlayButtonSound>();
    LayoutShapes::Pinned(LayoutShapes::RectOf(button), {0, 1}, ButtonPosition, ButtonSize);
    button.GetGameObject().AddComponent<TweenButtonAnimation>();
    button.OnClick().Add(engine::Delegate<void()>(&panel, &UISceneUpgrades::Show));
    built.Button = &button.GetGameObject();
    return built;
}

} // namespace civic::game
