/*
 * Checks a single station slot: the car it creates, its building, its loading and recycling times,
 * and the payout with the rising coin text. Slots are reached through a real station, because
 * opening them, the recycle time and the revenue all depend on it. Slot parts such as the stop
 * point or the coin template are assigned before Initialize, which opens the first slot and
 * creates its car. Payouts run from the slot through the station's revenue and the manager's
 * global multiplier into the saved currency.
 */
#include "game/stations/StationSlotItem.hpp"

#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationPlaceCoinsAnimation.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace civic::game {
namespace {

using test::MakeFraction;
using test::MakeStationData;
using test::Reward;
using test::StationDesign;

// Types 0 and 1 have names of their own; every other tested value, including 3 and −1, falls back
// to the third set instead of giving an empty name.
TEST(StationSlotItem, AnimationNamesFollowTheType)
{
    struct Row {
        int type;
        std::string idle;
        std::string work;
    };
    const std::vector<Row> rows{
        {0, "station_1_idle", "station_1_work"},
        {1, "station_2_idle", "station_2_work"},
        {2, "station_3_idle", "station_3_work"},
        {3, "station_3_idle", "station_3_work"},
        {-1, "station_3_idle", "station_3_work"},
    };
    for (const Row& row : rows) {
        const auto type = static_cast<StationAnimationType>(row.type);
        EXPECT_EQ(IdleAnimationName(type), row.idle) << row.type;
        EXPECT_EQ(WorkAnimationName(type), row.work) << row.type;
    }
}

class StationSlotItemTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // A speed of 4 instead of the usual 20, so a passing speed check shows that the value came
        // from the manager.
        manager = &test::MakeGameplayManager(App(), 4);
        Frames(1);
    }

    // Takes the design by value to fill in the fraction, which lets tests pass {} for a plain
    // station.
    StationPlace& Station(StationDesign design, int slots = 1)
    {
        design.Fraction = recycling;
        return test::MakeStation(App(), MakeStationData(design), slots);
    }

    /// A coin text template like the scene's: a canvas group, a text and the animation on one root.
    static engine::Prefab CoinsTemplate()
    {
        // The animation is linked to the group and text on its own root, so a coin text fades and
        // writes only its own components.
        return engine::Prefab("Coins", [](engine::GameObject& root) {
            auto& group = root.AddComponent<engine::CanvasGroup>();
            auto& text = root.AddComponent<engine::Text>();
            auto& coins = root.AddComponent<StationPlaceCoinsAnimation>();
            coins.SetCanvasGroup(&group);
            coins.SetText(&text);
        });
    }

    std::shared_ptr<FractionConfig> recycling = MakeFraction("Recycling", "f1000000000000000000000000000001");
    GameplayManager* manager = nullptr;
};

// Opening the slot creates the car as a child of the slot and places it at the stop point. The
// stop point is therefore set before Initialize; afterwards the car would already stand elsewhere.
TEST_F(StationSlotItemTest, ActivationCreatesTheCarAtTheStopPoint)
{
    auto& station = Station({}, 1);
    StationSlotItem& slot = *station.StationSlotItem()[0];
    auto& stop = App().CreateGameObject("Stop", &slot.GetTransform());
    stop.GetTransform().SetPosition({3, 4, 0});
    slot.SetCarStopPoint(&stop.GetTransform());
    station.Initialize(test::CarTemplate());

    ASSERT_NE(slot.Car(), nullptr);
    EXPECT_TRUE(slot.Car()->GetTransform().IsChildOf(&slot.GetTransform()));
    EXPECT_EQ(slot.Car()->GetTransform().Position(), (engine::Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(slot.CarSpeed(), 4);
    EXPECT_FLOAT_EQ(slot.Car()->Speed(), 4);
    EXPECT_FLOAT_EQ(slot.BaseLoadingTime(), 0.5f);
    EXPECT_TRUE(slot.IsAvailable());
    EXPECT_EQ(slot.StationPlace(), &station);
}

// The building follows the unlocked flag and not the activation of the slot: an active slot that
// is still locked keeps it hidden. Initialize is left out so that the flag can be switched by
// hand.
TEST_F(StationSlotItemTest, BuildingIsShownExactlyWhileUnlocked)
{
    auto& station = Station({}, 1);
    StationSlotItem& slot = *station.StationSlotItem()[0];
    auto& building = App().CreateGameObject("Building", &slot.GetTransform());
    slot.SetBuildingAnimation(&building.AddComponent<engine::SkeletonAnimation>());
    slot.GetGameObject().SetActive(true); // the creation step
    EXPECT_FALSE(building.ActiveSelf());
    slot.SetIsUnlocked(true);
    EXPECT_TRUE(building.ActiveSelf());
    slot.SetIsUnlocked(false);
    EXPECT_FALSE(building.ActiveSelf());
}

// The factor starts at 1 and the reductions are added, 1 + 0.5 + 0.5 = 2, and the loading time is
// divided by it: 4 / 2 = 2. Compounding would give 2.25. The existing car must get the new time as
// well.
TEST_F(StationSlotItemTest, LoadingFactorsAddUp)
{
    StationDesign design;
    design.Balance.LoadingTime = 4;
    auto& station = Station(design, 1);
    station.Initialize(test::CarTemplate());
    StationSlotItem& slot = *station.StationSlotItem()[0];
    slot.AddLoadingTimeReductionFactor(0.5f);
    slot.AddLoadingTimeReductionFactor(0.5f);
    EXPECT_FLOAT_EQ(slot.LoadingTimeReductionFactor(), 2);
    EXPECT_FLOAT_EQ(slot.LoadingTime(), 2);
    EXPECT_FLOAT_EQ(slot.Car()->LoadingTime(), 2);
}

// The slot asks its station for the recycle time and falls back to 5 without one. With four stars
// the station's own value would be 2 − 4 × 0.5 = 0, so its minimum of 0.25 arrives here.
TEST_F(StationSlotItemTest, RecycleTimeComesFromTheStation)
{
    auto& lonely = App().CreateGameObject("Lonely").AddComponent<StationSlotItem>();
    EXPECT_FLOAT_EQ(lonely.RecycleTime(), 5) << "no station yet";

    StationDesign design;
    design.Balance.RecycleTime = 2;
    design.Balance.RecycleTimeReduce = 0.5f;
    design.Stars.assign(4, StarDataContainer({Reward(StarRewardType::Gem)}));
    SaveManager::SetAcquiredStars(design.Guid, 4);
    auto& station = Station(design, 1);
    station.Initialize(test::CarTemplate());
    EXPECT_FLOAT_EQ(station.StationSlotItem()[0]->RecycleTime(), 0.25f);
}

// Follows one payout: 10 × 1.15 floored to 11, doubled by the star to 22, then multiplied by the
// global 1 + 0.25 to 27.5 and rounded to 28. Cash, saved currency and the coin text must all show
// the same whole number.
TEST_F(StationSlotItemTest, PayoutPassesTheStationAndGlobalMultipliers)
{
    StationDesign design; // base 10, c 1.15: level 1 pays 11
    design.Stars.assign(1, StarDataContainer({Reward(StarRewardType::x2Revenue)}));
    SaveManager::SetAcquiredStars(design.Guid, 1);
    auto& station = Station(design, 1);
    StationSlotItem& slot = *station.StationSlotItem()[0];
    auto& canvas = App().CreateGameObject("Canvas");
    slot.SetCoinsSpawnPoint(&canvas.GetTransform());
    slot.SetCoinsAnimationTemplate(CoinsTemplate());
    station.Initialize(test::CarTemplate());
    ASSERT_DOUBLE_EQ(station.TotalRevenue(), 22);
    manager->AddRevenueMultiplier(0.25f);
    // Read just before the unload, so that the difference is this one payout.
    const double cash = manager->CurrencyAmount();

    slot.OnCarUnloaded();

    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), cash + 28) << "27.5 made whole to the even neighbour";
    EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), cash + 28);
    auto* coins = canvas.GetComponentInChildren<StationPlaceCoinsAnimation>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->Text()->GetText(), "28");
    EXPECT_FLOAT_EQ(coins->CanvasGroup()->Alpha(), 1);

    app->StepSeconds(0.5);
    EXPECT_LT(coins->CanvasGroup()->Alpha(), 1);
    EXPECT_GT(coins->GetTransform().LocalPosition().y, 0) << "rising";

    // The coin object destroys itself after the fade, so the earlier pointer must not be used past
    // this step; the canvas is searched again instead.
    app->StepSeconds(0.6);
    EXPECT_EQ(canvas.GetComponentInChildren<StationPlaceCoinsAnimation>(), nullptr) << "destroyed after the fade";
}

// The text rises while it fades and removes itself at the end. At 0.45 s of 0.5 s it is close to
// the full 80 but not there yet, hence the wide tolerance; at 0.65 s it is gone.
TEST_F(StationSlotItemTest, CoinTextRisesByTheMoveDistance)
{
    auto& object = App().CreateGameObject("Coins");
    auto& group = object.AddComponent<engine::CanvasGroup>();
    auto& text = object.AddComponent<engine::Text>();
    auto& coins = object.AddComponent<StationPlaceCoinsAnimation>();
    coins.SetCanvasGroup(&group);
    coins.SetText(&text);
    coins.SetMoveDistance(80);
    coins.SetFadeDuration(0.5f);
    // The handle turns false once the object is destroyed, whereas the plain reference would
    // dangle.
    engine::Ref<engine::GameObject> handle(&object);

    coins.Initialize(1500);
    EXPECT_EQ(text.GetText(), "1.5k");
    app->StepSeconds(0.45);
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, 80, 20);
    app->StepSeconds(0.2);
    EXPECT_FALSE(handle);
}

// Opening a slot also looks at the queue. The only car is busy with the first problem, and no
// frame is stepped, so the waiting one can only have been taken by the car that SetSlotCount
// created.
TEST_F(StationSlotItemTest, NewCarTakesAWaitingProblemAtOnce)
{
    // Saved before the station is initialized, since only a bought station reacts to problems.
    SaveManager::SetStationBought(StationDesign{}.Guid);
    auto& station = Station({}, 2);
    station.Initialize(test::CarTemplate());
    auto& busy = test::MakeLocation(App(), {5, 0, 0}, "Busy");
    auto& waiting = test::MakeLocation(App(), {6, 0, 0}, "Waiting");
    busy.TryShowProblem(recycling.get());
    waiting.TryShowProblem(recycling.get());
    ASSERT_EQ(station.AwaitingLocations().size(), 1u);

    station.SetSlotCount(2);

    EXPECT_TRUE(station.AwaitingLocations().empty());
    EXPECT_FALSE(station.StationSlotItem()[1]->IsAvailable());
    EXPECT_TRUE(waiting.IsTimerStopped());
}

} // namespace
} // namespace civic::game
