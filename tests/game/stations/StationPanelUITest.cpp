#include "game/stations/StationPanelUI.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/save/SaveManager.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/widgets/LongPressButtonAnimationUI.hpp"
#include "game/widgets/StarIconUI.hpp"
#include "game/stations/PanelBonusItemUI.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "game/stations/TrashBinInfoPanel.hpp"
#include "kit/EventManager.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"
#include "kit/pooling/PoolObject.hpp"
#include "engine/Time.hpp"
#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using kit::GameEvents::StationBought;
using kit::GameEvents::StationMaxUpgraded;
using kit::GameEvents::StationUpgraded;
using test::MakeFraction;
using test::MakeStationData;
using test::Reward;
using test::StationDesign;

class StationPanelUITest : public test::AppTest {
protected:
    void SetUp() override
    {
        manager = &test::MakeGameplayManager(App());
        Frames(1);
        BuildPanel();
        auto* bus = kit::EventManager::Instance();
        bus->AddListener<StationBought>(onBought);
        bus->AddListener<StationUpgraded>(onUpgraded);
        bus->AddListener<StationMaxUpgraded>(onMaxUpgraded);
    }

    void TearDown() override
    {
        kit::EventManager::RemoveListenerIfAlive<StationBought>(onBought);
        kit::EventManager::RemoveListenerIfAlive<StationUpgraded>(onUpgraded);
        kit::EventManager::RemoveListenerIfAlive<StationMaxUpgraded>(onMaxUpgraded);
    }

    void BuildPanel()
    {
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        auto& root = engine::CreateRect(canvas, "StationPanel", {800, 1000});
        panel = &root.GetGameObject().AddComponent<StationPanelUI>();
        StationPanelUI::Elements e;
        e.StationPlaceUI = &root;
        e.StationPlaceArea = &root.GetGameObject().AddComponent<engine::CanvasGroup>();
        auto& popUp = engine::CreateRect(root, "PopUp");
        e.StationPlacePopUp = &popUp;
        auto& locked = engine::CreateRect(popUp, "Locked");
        e.LockedPanel = &locked.GetGameObject();
        e.UnlockPopUpIcon = &engine::CreateImage(locked, "Icon");
        e.UnlockButton = &Animated<ButtonAnimationUI>(engine::CreateButton(locked, "Buy", "Buy"));
        e.UnlockPriceText = &engine::CreateText(locked, "BuyPrice", "");
        auto& unlocked = engine::CreateRect(popUp, "Unlocked");
        e.UnlockedPanel = &unlocked.GetGameObject();
        e.TitleText = &engine::CreateText(unlocked, "Title", "");
        e.DescriptionText = &engine::CreateText(popUp, "Description", "");
        e.StarTemplate = engine::MakeUiPrefab("Star", [](engine::GameObject& star) {
            auto& icon = star.AddComponent<StarIconUI>();
            icon.SetStarImage(&star.AddComponent<engine::Image>());
            icon.SetFilledStar("star_filled");
            icon.SetEmptyStar("star_empty");
        });
        e.StarContainer = &engine::CreateRect(unlocked, "Stars");
        e.FillBar = &engine::CreateImage(unlocked, "Fill");
        e.RevenueText = &engine::CreateText(unlocked, "Revenue", "");
        e.NextRevenueText = &engine::CreateText(unlocked, "NextRevenue", "");
        e.RecycleTimeText = &engine::CreateText(unlocked, "RecycleTime", "");
        e.NextRecycleTimeText = &engine::CreateText(unlocked, "NextRecycleTime", "");
        e.NextStarText = &engine::CreateText(unlocked, "NextStar", "");
        e.UpgradeButton = &Animated<LongPressButtonAnimationUI>(engine::CreateButton(unlocked, "Upgrade", "Upgrade"));
        e.UpgradePriceText = &engine::CreateText(unlocked, "UpgradePrice", "");
        e.UpgradePricePanel = &engine::CreateRect(unlocked, "PricePanel").GetGameObject();
        e.MaxLevelPanel = &engine::CreateRect(unlocked, "MaxPanel").GetGameObject();
        e.BonusItemsContainer = &engine::CreateRect(unlocked, "Bonus");
        e.BonusItemTemplate = engine::MakeUiPrefab("BonusItem", [](engine::GameObject& item) {
            auto& image = item.AddComponent<engine::Image>();
            auto& bonus = item.AddComponent<PanelBonusItemUI>();
            bonus.SetIcon(&image);
            bonus.SetLabel(&engine::CreateText(*item.GetTransformAs<engine::RectTransform>(), "Label", ""));
        });
        e.ExtraPopUpContainer = &engine::CreateRect(root, "Extra");
        e.ExtraUpgradePopUpTemplate
            = engine::MakeUiPrefab("ExtraPopUp", [](engine::GameObject& item) { item.AddComponent<engine::Text>(); });
        panel->SetElements(std::move(e));
    }

    /// The widget on the button's object, wired before it wakes as scene data is.
    template <class Widget>
    static Widget& Animated(engine::Button& button)
    {
        engine::GameObject& object = button.GetGameObject();
        object.SetActive(false);
        auto& widget = object.AddComponent<Widget>();
        widget.SetButton(&button);
        object.SetActive(true);
        return widget;
    }

    const StationPanelUI::Elements& E() const { return panel->GetElements(); }

    /// Ten levels, three stars: star 1 two gems (with an icon), star 2 three gems and a slot,
    /// star 3 a doubled revenue.
    StationDesign Design() const
    {
        StationDesign design;
        design.Fraction = recycling;
        design.Stars = {
            StarDataContainer({Reward(StarRewardType::Gem, 2, "gem_icon")}),
            StarDataContainer({Reward(StarRewardType::Gem, 3, "gem_icon"), Reward(StarRewardType::StationSlot, 1)}),
            StarDataContainer({Reward(StarRewardType::x2Revenue, 1, "x2_icon")}),
        };
        return design;
    }

    StationPlace& Station(int level, int stars, bool bought, const StationDesign& design)
    {
        if (bought)
            SaveManager::SetStationBought(design.Guid);
        SaveManager::SetStationLevel(design.Guid, level);
        SaveManager::SetAcquiredStars(design.Guid, stars);
        auto& station = test::MakeStation(App(), MakeStationData(design), 3);
        station.Initialize(test::CarTemplate());
        return station;
    }
    StationPlace& Station(int level, int stars, bool bought = true) { return Station(level, stars, bought, Design()); }

    /// Children still in the layout (destroyed ones leave it at once and go at the end of the frame).
    template <class T>
    std::vector<T*> Live(const engine::Ref<engine::Transform>& container) const
    {
        std::vector<T*> out;
        for (auto* child : container->Children())
            if (child->GetGameObject().ActiveSelf())
                if (auto* t = child->GetGameObject().GetComponentInChildren<T>())
                    out.push_back(t);
        return out;
    }

    std::vector<std::string> StarSprites() const
    {
        std::vector<std::string> sprites;
        for (auto* image : Live<engine::Image>(E().StarContainer))
            sprites.push_back(image->Sprite());
        return sprites;
    }

    std::vector<std::string> FloatingTexts() const
    {
        std::vector<std::string> texts;
        for (auto* text : Live<engine::Text>(E().ExtraPopUpContainer))
            texts.push_back(text->GetText());
        return texts;
    }

    std::shared_ptr<FractionConfig> recycling = MakeFraction("Recycling", "f1000000000000000000000000000001");
    GameplayManager* manager = nullptr;
    StationPanelUI* panel = nullptr;
    std::vector<std::string> events;
    kit::EventDelegate<StationBought> onBought{[this](const StationBought&) { events.push_back("bought"); }};
    kit::EventDelegate<StationUpgraded> onUpgraded{[this](const StationUpgraded&) { events.push_back("upgraded"); }};
    kit::EventDelegate<StationMaxUpgraded> onMaxUpgraded{
        [this](const StationMaxUpgraded&) { events.push_back("max upgraded"); }};
};

TEST_F(StationPanelUITest, StarRowAndBarFollowTheLevel)
{
    struct Row {
        int level;
        std::vector<std::string> stars;
        float fill;
    };
    const std::string F = "star_filled";
    const std::string O = "star_empty";
    const std::vector<Row> rows{
        {1, {O, O, O}, 1.0f / 3}, {3, {F, O, O}, 0},        {4, {F, O, O}, 1.0f / 3},
        {8, {F, F, O}, 2.0f / 3}, {9, {F, F, F}, 0}, {10, {F, F, F}, 1.0f / 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        auto& station = Station(row.level, 0);
        panel->SetData(station, false);
        EXPECT_EQ(StarSprites(), row.stars);
        EXPECT_FLOAT_EQ(E().FillBar->FillAmount(), row.fill);
        EXPECT_EQ(E().TitleText->GetText(), "Level " + std::to_string(row.level));
        Frames(1);
    }
}

TEST_F(StationPanelUITest, BarIsFullWithoutStars)
{
    StationDesign design = Design();
    design.Stars.clear();
    auto& station = Station(4, 0, true, design);
    panel->SetData(station, false);
    EXPECT_TRUE(StarSprites().empty());
    EXPECT_FLOAT_EQ(E().FillBar->FillAmount(), 1);
}

TEST_F(StationPanelUITest, BoughtStationShowsItsNumbers)
{
    StationDesign design = Design();
    design.Balance.RecycleTime = 2;
    design.Balance.RecycleTimeReduce = 0.25f;
    auto& station = Station(4, 1, true, design); // 10 × 1.15^4 = 17.49
    panel->SetData(station, false);
    EXPECT_FALSE(E().LockedPanel->ActiveSelf());
    EXPECT_TRUE(E().UnlockedPanel->ActiveSelf());
    EXPECT_EQ(E().DescriptionText->GetText(), "Recycling station");
    EXPECT_EQ(E().RevenueText->GetText(), "17");
    EXPECT_EQ(E().RecycleTimeText->GetText(), "1.8s") << "1.75 rounds away from zero";
    EXPECT_EQ(E().UpgradePriceText->GetText(), "101"); // 20 × 1.5^4 = 101.25
    EXPECT_TRUE(E().UpgradePricePanel->ActiveSelf());
    EXPECT_FALSE(E().MaxLevelPanel->ActiveSelf());

    std::vector<std::string> icons;
    for (auto* item : Live<PanelBonusItemUI>(E().BonusItemsContainer))
        icons.push_back(item->Icon()->Sprite());
    EXPECT_EQ(icons, std::vector<std::string>{"gem_icon"}) << "the next star's rewards that have an icon";
}

TEST_F(StationPanelUITest, BesideEachFigureStandsWhatTheUpgradeMakesOfIt)
{
    // 10 × 1.15^level: 11, 13, 15, 17, 20, 23, 26, 30, 35, 40; stars at 3, 6 and 9, the third doubling.
    StationDesign design = Design();
    design.Balance.RecycleTime = 2;
    design.Balance.RecycleTimeReduce = 0.25f;
    struct Row {
        int level;
        int stars;
        const char* revenue;
        const char* nextRevenue; // "" when hidden
        const char* nextTime;
        const char* nextStar;
    };
    const std::vector<Row> rows{
        {1, 0, "11", "\u2192 13", "", "Next star at level 3"},
        // The upgrade to 3 earns a star, which takes 0.25 s off the time per job.
        {2, 0, "13", "\u2192 15", "\u2192 1.8s", "Next star at level 3"},
        // The star at 9 doubles the revenue: the upgrade shows it.
        {8, 2, "30", "\u2192 70", "\u2192 1.3s", "Next star at level 9"},
        {9, 3, "70", "\u2192 80", "", ""},
        {10, 3, "80", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        auto& station = Station(row.level, row.stars, true, design);
        panel->SetData(station, false);
        const auto shown = [](const engine::Ref<engine::Text>& text) {
            return text->GetGameObject().ActiveSelf() ? text->GetText() : std::string();
        };
        EXPECT_EQ(E().RevenueText->GetText(), row.revenue);
        EXPECT_EQ(shown(E().NextRevenueText), row.nextRevenue);
        EXPECT_EQ(shown(E().NextRecycleTimeText), row.nextTime);
        EXPECT_EQ(shown(E().NextStarText), row.nextStar);
        Frames(1);
    }
}

TEST_F(StationPanelUITest, TheNextStarsRewardsAreNamedBesideTheirIcons)
{
    StationDesign design = Design();
    design.Stars[0] = StarDataContainer({std::make_shared<StarData>(kit::GUID(), StarRewardType::StationSlot, "slot_icon",
                                                                    1, "+{0} car and slot")});
    panel->SetData(Station(1, 0, true, design), false);
    const auto items = Live<PanelBonusItemUI>(E().BonusItemsContainer);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->Icon()->Sprite(), "slot_icon");
    EXPECT_EQ(items.front()->Label()->GetText(), "+1 car and slot");
}

TEST_F(StationPanelUITest, UnboughtStationShowsThePriceAndIcon)
{
    auto& station = Station(1, 0, false);
    manager->SetCashAmount(99);
    panel->SetData(station, false);
    EXPECT_TRUE(E().LockedPanel->ActiveSelf());
    EXPECT_FALSE(E().UnlockedPanel->ActiveSelf());
    EXPECT_EQ(E().UnlockPopUpIcon->Sprite(), "Recycling_popup");
    EXPECT_EQ(E().UnlockPriceText->GetText(), "100");
    EXPECT_FALSE(E().UnlockButton->Button()->Interactable());

    manager->SetCashAmount(100);
    EXPECT_TRUE(E().UnlockButton->Button()->Interactable()) << "cash changes reach the open panel at once";
    manager->SetCashAmount(50);
    EXPECT_FALSE(E().UnlockButton->Button()->Interactable());
}

TEST_F(StationPanelUITest, UpgradeButtonFollowsCash)
{
    auto& station = Station(1, 0); // upgrade price 30
    manager->SetCashAmount(29);
    panel->SetData(station, false);
    EXPECT_FALSE(E().UpgradeButton->Button()->Interactable());
    manager->SetCashAmount(30);
    EXPECT_TRUE(E().UpgradeButton->Button()->Interactable());

    panel->Hide();
    manager->SetCashAmount(0);
    EXPECT_TRUE(E().UpgradeButton->Button()->Interactable()) << "a hidden panel no longer listens";
}

TEST_F(StationPanelUITest, BuyRaisesBoughtThenUpgradedAndCloses)
{
    auto& station = Station(1, 0, false);
    manager->SetCashAmount(150);
    panel->SetData(station, false);
    panel->Show();
    bool closed = false;
    panel->OnStationPanelClosedEvent().Add([&] { closed = true; });

    E().UnlockButton->OnClick()->Invoke();

    EXPECT_EQ(events, (std::vector<std::string>{"bought", "upgraded"}));
    EXPECT_TRUE(station.IsBought());
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), 50);
    EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), 50);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(closed);
    EXPECT_FLOAT_EQ(E().StationPlaceArea->Alpha(), 0);
}

TEST_F(StationPanelUITest, BuyChecksBeforeItChanges)
{
    auto& station = Station(1, 0, false);
    manager->SetCashAmount(99);
    panel->SetData(station, false);
    EXPECT_FALSE(panel->OnUnlockButtonPressed());
    EXPECT_FALSE(station.IsBought());
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), 99);
    EXPECT_TRUE(events.empty());

    manager->SetCashAmount(500);
    station.SetAccessible(false);
    EXPECT_FALSE(panel->OnUnlockButtonPressed());
    EXPECT_FALSE(station.IsBought());
}

TEST_F(StationPanelUITest, UpgradeFromFiveToSixGrantsStarTwoOnce)
{
    auto& station = Station(5, 1);
    manager->SetCashAmount(1000);
    const double gems = manager->Gems().Amount();
    panel->SetData(station, false);
    ASSERT_EQ(panel->FilledStars(), 1);

    E().UpgradeButton->OnPress().Invoke();

    EXPECT_EQ(station.CurrentLevel(), 6);
    EXPECT_EQ(station.StarsAcquired(), 2);
    EXPECT_DOUBLE_EQ(manager->Gems().Amount(), gems + 3);
    EXPECT_EQ(station.SlotCount(), 2);
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"+3 Gem", "+1 Stations"}));
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), 1000 - 151) << "20 × 1.5^5 = 151.875";
    EXPECT_EQ(events, std::vector<std::string>{"upgraded"});

    Frames(1);
    panel->SetData(station, false);
    EXPECT_DOUBLE_EQ(manager->Gems().Amount(), gems + 3) << "reopening grants nothing";
    EXPECT_EQ(station.SlotCount(), 2);
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"+3 Gem", "+1 Stations"})) << "no new floating texts";

    panel->Hide();
    Frames(1);
    EXPECT_TRUE(FloatingTexts().empty()) << "hiding clears the floating texts";
}

TEST_F(StationPanelUITest, UpgradeToMaxRaisesMaxUpgradedThenUpgraded)
{
    auto& station = Station(9, 3);
    manager->SetCashAmount(1e6);
    panel->SetData(station, false);

    EXPECT_TRUE(panel->OnUpgradeButtonPressed());

    EXPECT_EQ(events, (std::vector<std::string>{"max upgraded", "upgraded"}));
    EXPECT_TRUE(station.IsMaxLevel());
    EXPECT_TRUE(E().MaxLevelPanel->ActiveSelf());
    EXPECT_FALSE(E().UpgradePricePanel->ActiveSelf());
    EXPECT_FALSE(E().UpgradeButton->Button()->Interactable());

    events.clear();
    const double cash = manager->CurrencyAmount();
    EXPECT_FALSE(panel->OnUpgradeButtonPressed()) << "nothing above the maximum";
    EXPECT_TRUE(events.empty());
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), cash);
}

TEST_F(StationPanelUITest, UpgradeChecksTheCash)
{
    auto& station = Station(1, 0);
    manager->SetCashAmount(29);
    panel->SetData(station, false);
    EXPECT_FALSE(panel->OnUpgradeButtonPressed());
    EXPECT_EQ(station.CurrentLevel(), 1);
    EXPECT_TRUE(events.empty());
}

/// Where a finger lands on the upgrade button, moved clear of the panel's other elements first.
engine::Vec2 UpgradeButtonPoint(LongPressButtonAnimationUI& button)
{
    auto& rect = *button.GetGameObject().GetTransformAs<engine::RectTransform>();
    rect.SetAnchoredPosition({250, -350});
    return test::ScreenPointOf(rect);
}

/// Upgrades made by a finger held on the upgrade button for `seconds`, through the event system.
int UpgradesWhileHolding(engine::Application& app, LongPressButtonAnimationUI& button, StationPlace& station,
                         double seconds)
{
    const int before = station.CurrentLevel();
    const engine::Vec2 point = UpgradeButtonPoint(button);
    const double pressedAt = engine::Time::TimeSinceStart();
    test::Press(app, point);
    while (engine::Time::TimeSinceStart() - pressedAt < seconds - 1e-9)
        app.Step();
    test::Release(app, point);
    return station.CurrentLevel() - before;
}

TEST_F(StationPanelUITest, HoldingUpgradeRepeatsAtTheWidgetsTimingWhileAffordable)
{
    auto& station = Station(1, 0);
    manager->SetCashAmount(1e6);
    panel->SetData(station, false);
    Frames(1);

    constexpr double Hold = 1.0;
    const double interval = E().UpgradeButton->LongPressInterval();
    // The press itself, then a repeat at the initial delay and one every interval after it.
    const int expected
        = 1 + 1 + static_cast<int>(std::floor((Hold - LongPressButtonAnimationUI::InitialDelay) / interval));
    EXPECT_EQ(UpgradesWhileHolding(App(), *E().UpgradeButton, station, Hold), expected);
    EXPECT_EQ(station.CurrentLevel(), 1 + expected);

    auto& poorer = Station(1, 0);
    manager->SetCashAmount(30 + 45); // levels 1 → 2 → 3, then nothing is left
    panel->SetData(poorer, false);
    Frames(1);
    EXPECT_EQ(UpgradesWhileHolding(App(), *E().UpgradeButton, poorer, Hold), 2);
    EXPECT_FALSE(E().UpgradeButton->Button()->Interactable());
}

TEST_F(StationPanelUITest, TappingUpgradeUpgradesOnce)
{
    auto& station = Station(1, 0);
    manager->SetCashAmount(1e6);
    panel->SetData(station, false);
    Frames(1);
    test::Tap(App(), UpgradeButtonPoint(*E().UpgradeButton));
    Frames(30);
    EXPECT_EQ(station.CurrentLevel(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"upgraded"}));
}

TEST_F(StationPanelUITest, ShowScalesThePopUpInAndHideRaisesTheClosedEvent)
{
    auto& station = Station(1, 0);
    panel->SetData(station, false);
    engine::Transform& popUp = *E().StationPlacePopUp;

    panel->Show();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Show"), 1);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FLOAT_EQ(popUp.LocalScale().x, 0);
    EXPECT_FLOAT_EQ(E().StationPlaceArea->Alpha(), 1);
    EXPECT_TRUE(E().StationPlaceArea->BlocksRaycasts());
    app->StepSeconds(0.1);
    EXPECT_GT(popUp.LocalScale().x, 0.5f);
    app->StepSeconds(0.2);
    EXPECT_FLOAT_EQ(popUp.LocalScale().x, 1);

    panel->Show();
    app->StepSeconds(0.05);
    panel->Show(); // again before the first one ends
    app->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(popUp.LocalScale().x, 1) << "the target stays the full scale";

    bool closed = false;
    panel->OnStationPanelClosedEvent().Add([&] { closed = true; });
    panel->Hide();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(E().StationPlaceArea->Interactable());
    EXPECT_FALSE(E().StationPlaceArea->BlocksRaycasts());
}

TEST_F(StationPanelUITest, UpgradeWithoutTheCashPoolLogsNothing)
{
    auto& station = Station(1, 0);
    manager->SetCashAmount(100);
    panel->SetData(station, false);
    log.Clear();
    EXPECT_TRUE(panel->OnUpgradeButtonPressed());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "[Pool]"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "[Pool]"));
}

TEST_F(StationPanelUITest, UpgradeTakesTheCashEffectToTheButton)
{
    auto effect = std::make_shared<engine::Prefab>("Cash", [](engine::GameObject& root) {
        root.AddComponent<kit::PoolObject>();
        root.GetTransform().SetLocalScale({3, 3, 3});
    });
    kit::InitialPoolDescription description;
    description.PoolName = "CashExplosionAnimation";
    description.PoolSize = 1;
    description.Template = effect;
    auto& pools = App().CreateGameObject("Pools").AddComponent<kit::ObjectsPoolManager>(
        std::vector<kit::InitialPoolDescription>{description});
    auto& station = Station(1, 0);
    manager->SetCashAmount(100);
    panel->SetData(station, false);
    E().UpgradeButton->GetTransform().SetPosition({300, 400, 0});

    ASSERT_TRUE(panel->OnUpgradeButtonPressed());

    const auto infos = pools.PoolsInfo();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->AvailableObjectsCount(), 0) << "the effect was taken";
    bool placed = false;
    for (auto* object : App().FindObjectsOfType<kit::PoolObject>()) {
        const auto position = object->GetTransform().Position();
        placed = placed || (std::abs(position.x - 300) < 1e-3f && std::abs(position.y - 400) < 1e-3f
                            && object->GetTransform().LocalScale() == engine::Vec3{1, 1, 1});
    }
    EXPECT_TRUE(placed);
}

TEST_F(StationPanelUITest, PositionIsLocal)
{
    panel->UpdatePosition(120, -40);
    EXPECT_EQ(E().StationPlaceUI->LocalPosition(), (engine::Vec3{120, -40, 0}));
    panel->UpdateDirectPosition(10, 20);
    EXPECT_EQ(E().StationPlaceUI->LocalPosition(), (engine::Vec3{10, 20, 0}));
}

TEST(TrashBinInfoPanel, WritesTheAmountNeverBelowZero)
{
    test::TestApp app;
    auto& object = app->CreateGameObject("Bin");
    auto& text = object.AddComponent<engine::Text>();
    auto& bin = object.AddComponent<TrashBinInfoPanel>();
    bin.SetTrashRemainingFillImage(&text);
    bin.UpdateData(12, false);
    EXPECT_EQ(text.GetText(), "12");
    bin.UpdateData(-3, true);
    EXPECT_EQ(text.GetText(), "0");
}

} // namespace
} // namespace civic::game
