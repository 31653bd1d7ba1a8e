/*
 * Drives a station through saved progress, upgrades, city problems, touches and cash changes, and
 * checks the resulting prices, revenue, cars, markers and sounds. A typical test writes saved
 * state through SaveManager, builds a station from a StationDesign, wires scene objects into it
 * and then calls Initialize, which restores that state and opens the slots. Problems reach the
 * station through locations, cash through the gameplay manager, and presses leave it through the
 * event manager. Saved state is keyed by the station GUID, so it has to be written before
 * Initialize and is shared by stations that use the same GUID.
 */
#include "game/stations/StationPlace.hpp"

#include "engine/Settings.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/world/BoxCollider2D.hpp"
#include "engine/world/SpriteRenderer.hpp"
#include "game/save/SaveManager.hpp"
#include "kit/EventManager.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace civic::game {
namespace {

using kit::GameEvents::StationBought;
using kit::GameEvents::StationPressed;
using test::MakeFraction;
using test::MakeStationData;
using test::Reward;
using test::StationDesign;

// Equal to the default Guid of StationDesign, so state saved under this key is what a station
// built from Design() reads back. Changing one without the other would leave the restore tests
// running on an empty save.
constexpr const char* StationId = "5a000000000000000000000000000001";

class StationPlaceTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // The manager has to exist before a station is built, since it supplies the car speed of
        // 20, the cash and the gems that the tests read.
        manager = &test::MakeGameplayManager(App());
        Frames(1); // the manager's start sequence, with no zones
    }

    StationPlace& Station(const StationDesign& design, int slots = 1)
    {
        return test::MakeStation(App(), MakeStationData(design), slots);
    }

    // Fills in the fraction, which a plain StationDesign leaves null. Tests start from this and
    // override only the balance values, stars or level cap they are about.
    StationDesign Design() const
    {
        StationDesign design;
        design.Fraction = recycling;
        return design;
    }

    std::shared_ptr<FractionConfig> recycling = MakeFraction("Recycling", "f1000000000000000000000000000001");
    std::shared_ptr<FractionConfig> police = MakeFraction("Police", "f2000000000000000000000000000002");
    GameplayManager* manager = nullptr;
};

// Revenue is base × coefficient^level, floored and held to at least 1, and the star multiplier is
// applied after the flooring. At level 1 with base 10 that is 11.5, floored to 11, and one x2 star
// makes it 22 rather than 23.
TEST_F(StationPlaceTest, RevenueFollowsLevelAndStars)
{
    struct Row {
        double base;
        int level;
        int x2Stars;
        double revenue;
    };
    // The x2 stars add up instead of compounding: one gives ×2, two give ×4 and three give ×6, so
    // 11 becomes 66 and not 88. The base of 0.5 covers the lower bound, where 0.575 at level 1
    // would otherwise floor to 0.
    const std::vector<Row> rows{
        {10, 1, 0, 11}, {10, 2, 0, 13}, {10, 1, 1, 22}, {10, 1, 2, 44}, {10, 1, 3, 66},
        {0.5, 1, 0, 1}, {0.5, 4, 0, 1}, {0.5, 10, 0, 2}, // 0.5 × 1.15^10 ≈ 2.02
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("base " + std::to_string(row.base) + " level " + std::to_string(row.level) + " x2 stars "
                     + std::to_string(row.x2Stars));
        StationDesign design = Design();
        design.Balance.BaseRevenue = row.base;
        // Three stars are always on offer, and the number saved below decides how many of them
        // count towards the multiplier.
        design.Stars.assign(3, StarDataContainer({Reward(StarRewardType::x2Revenue)}));
        SaveManager::SetStationLevel(StationId, row.level);
        SaveManager::SetAcquiredStars(StationId, row.x2Stars);
        auto& station = Station(design);
        station.Initialize(test::CarTemplate());
        EXPECT_DOUBLE_EQ(station.TotalRevenue(), row.revenue);
        // The per-level calculation includes the star multiplier too, so both calls must agree at
        // the current level.
        EXPECT_DOUBLE_EQ(station.CalculateCurrentRevenue(row.level), row.revenue);
    }
}

TEST_F(StationPlaceTest, StoredCountsBeyondTheContentAreClampedWithAWarning)
{
    // The design has 10 levels, 3 stars and a place of 2 slots; the stored numbers were edited by hand.
    struct Row {
        std::string_view Key;
        int Stored;
        int Level, Slots, Stars;
    };
    // Without the clamp, 1.15 raised to this level would overflow to infinity, which the isfinite
    // check further down would catch.
    constexpr int Largest = std::numeric_limits<int>::max();
    for (const Row& row : {
             // Limits come from the content: level 1 to 10, slots 1 to 2, stars 0 to 3. A level or
             // slot count below its range becomes 1, while a negative star count becomes 0.
             Row{SaveManager::StationLevelKey, 999, 10, 1, 0},
             Row{SaveManager::StationLevelKey, Largest, 10, 1, 0},
             Row{SaveManager::StationLevelKey, -5, 1, 1, 0},
             Row{SaveManager::StationLevelKey, 0, 1, 1, 0},
             Row{SaveManager::StationSlotCountKey, 99, 1, 2, 0},
             Row{SaveManager::StationSlotCountKey, -3, 1, 1, 0},
             Row{SaveManager::AcquiredStarsKey, 99, 1, 1, 3},
             Row{SaveManager::AcquiredStarsKey, -1, 1, 1, 0},
         }) {
        const std::string key = std::string(row.Key) + "_" + StationId;
        SCOPED_TRACE(key + " = " + std::to_string(row.Stored));
        // Put all three counts back in range first, because the previous row left one of them out
        // of range. Only the key under test may then be wrong.
        SaveManager::SetStationLevel(StationId, 1);
        SaveManager::SetStationSlotCount(StationId, 1);
        SaveManager::SetAcquiredStars(StationId, 0);
        // Written straight to the settings under the key and GUID joined by an underscore, the way
        // a hand edit would arrive, and after the resets so that it is not overwritten.
        engine::Settings::SetInt(key, row.Stored);
        // Drop earlier messages so that the warning found below can only come from building and
        // initializing this station.
        log.Clear();

        StationDesign design = Design();
        // The default design has no stars, so without these three a stored 99 would have nothing
        // to clamp to but 0.
        design.Stars.assign(3, StarDataContainer({Reward(StarRewardType::x2Revenue)}));
        auto& station = Station(design, 2);
        station.Initialize(test::CarTemplate());
        EXPECT_EQ(station.CurrentLevel(), row.Level);
        EXPECT_EQ(station.SlotCount(), row.Slots);
        EXPECT_EQ(station.StarsAcquired(), row.Stars);
        EXPECT_TRUE(std::isfinite(station.TotalRevenue()));
        // The price must follow the clamped level, not the stored one.
        EXPECT_DOUBLE_EQ(station.UpgradePrice(), station.CalculateCurrentUpgradePrice(row.Level));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored value of '" + key + "' is "
                                                               + std::to_string(row.Stored)))
            << "the warning names the key";
        // Remove this row's station before the next one is built under the same GUID.
        App().Destroy(&station.GetGameObject());
        Frames(1);
    }
}

// The price is base × coefficient^level, floored and then raised to 1 if it came out lower. No
// Initialize call is needed, because the level is passed in and the rest comes from the station
// data.
TEST_F(StationPlaceTest, UpgradePriceIsFlooredAndAtLeastOne)
{
    struct Row {
        double base;
        float coefficient;
        int level;
        double price;
    };
    // Worked out: 20 × 1.5 = 30, 20 × 2.25 = 45, 5 × 1.5 = 7.5 floored to 7, and 0.2 × 1.331 ≈
    // 0.27 raised to 1.
    const std::vector<Row> rows{{20, 1.5f, 1, 30}, {20, 1.5f, 2, 45}, {5, 1.5f, 1, 7}, {0.2, 1.1f, 3, 1}};
    for (const Row& row : rows) {
        StationDesign design = Design();
        design.Balance.BaseUpgradePrice = row.base;
        design.Balance.CoefficientUpgradePrice = row.coefficient;
        auto& station = Station(design);
        EXPECT_DOUBLE_EQ(station.CalculateCurrentUpgradePrice(row.level), row.price) << "level " << row.level;
    }
}

TEST_F(StationPlaceTest, PowerIsTakenInSinglePrecision)
{
    // 1.06^12 is 2.01219517 in double but 2.01219511 in single precision, and a base of 82 lands on
    // either side of 165 by that difference.
    StationDesign design = Design();
    // Revenue and upgrade price get the same base and coefficient, so one expected value, 164,
    // pins the precision of both calculations.
    design.Balance.BaseRevenue = 82;
    design.Balance.CoefficientRevenue = 1.06f;
    design.Balance.BaseUpgradePrice = 82;
    design.Balance.CoefficientUpgradePrice = 1.06f;
    auto& station = Station(design);
    EXPECT_DOUBLE_EQ(station.CalculateCurrentRevenue(12), 164);
    EXPECT_DOUBLE_EQ(station.CalculateCurrentUpgradePrice(12), 164);
}

// The time is RecycleTime minus RecycleTimeReduce for each acquired star, with a floor of 0.25.
// Four stars would take 2 − 4 × 0.5 down to 0, and a recycling step without duration must not
// happen.
TEST_F(StationPlaceTest, RecycleTimeNeverGoesBelowAQuarterSecond)
{
    struct Row {
        int stars;
        float recycleTime;
    };
    for (const Row row : {Row{0, 2.0f}, Row{1, 1.5f}, Row{3, 0.5f}, Row{4, 0.25f}}) {
        StationDesign design = Design();
        design.Balance.RecycleTime = 2;
        design.Balance.RecycleTimeReduce = 0.5f;
        // Gem rewards are used because the reduction depends on the number of stars, not on what
        // they grant.
        design.Stars.assign(4, StarDataContainer({Reward(StarRewardType::Gem)}));
        SaveManager::SetAcquiredStars(StationId, row.stars);
        auto& station = Station(design);
        station.Initialize(test::CarTemplate());
        EXPECT_FLOAT_EQ(station.RecycleTime(), row.recycleTime) << row.stars << " stars";
    }
}

// Moving to a new star count pays out only the star just reached, and a count that is not higher
// than the current one changes nothing. Otherwise calling UpdateStars again would hand out gems
// and slots twice.
TEST_F(StationPlaceTest, UpdateStarsGrantsTheNewestStarOnce)
{
    StationDesign design = Design();
    design.Balance.RecycleTimeReduce = 0.1f;
    design.Stars = {
        StarDataContainer({Reward(StarRewardType::Gem, 5)}),
        StarDataContainer({Reward(StarRewardType::Gem, 3), Reward(StarRewardType::StationSlot, 1),
                           Reward(StarRewardType::x2Revenue)}),
        StarDataContainer({Reward(StarRewardType::Gem, 7)}),
    };
    SaveManager::SetAcquiredStars(StationId, 1);
    auto& station = Station(design, 3);
    station.Initialize(test::CarTemplate());
    // Read after Initialize, so that the difference measured below belongs to UpdateStars alone.
    const double gems = manager->Gems().Amount();
    ASSERT_EQ(station.SlotCount(), 1);

    // Reaches the second entry of design.Stars: 3 gems, one more slot and the x2 revenue. Level 1
    // revenue of 11 therefore becomes 22.
    station.UpdateStars(2);

    EXPECT_EQ(station.StarsAcquired(), 2);
    EXPECT_EQ(SaveManager::GetAcquiredStars(StationId, 3), 2);
    EXPECT_DOUBLE_EQ(manager->Gems().Amount(), gems + 3) << "only the newest star pays";
    EXPECT_EQ(station.SlotCount(), 2);
    EXPECT_EQ(SaveManager::GetStationSlotCount(StationId, 3), 2);
    EXPECT_TRUE(station.StationSlotItem()[1]->IsUnlocked());
    EXPECT_NE(station.StationSlotItem()[1]->Car(), nullptr) << "the new slot gets its car";
    EXPECT_FLOAT_EQ(station.RevenueMultiplier(), 2);
    EXPECT_DOUBLE_EQ(station.TotalRevenue(), 22);
    EXPECT_NEAR(station.RecycleTimeReduction(), 0.2f, 1e-6) << "the restored star and the new one";

    // A repeated count and a lower one are both ignored; gems, slots and multiplier keep their
    // values.
    station.UpdateStars(2);
    station.UpdateStars(1);
    EXPECT_DOUBLE_EQ(manager->Gems().Amount(), gems + 3);
    EXPECT_EQ(station.SlotCount(), 2);
    EXPECT_FLOAT_EQ(station.RevenueMultiplier(), 2);
}

// With nothing saved, level and slot count fall back to 1 instead of 0. The first slot is opened
// and gets its car even before the purchase, while the second stays locked and without one.
TEST_F(StationPlaceTest, NeverBoughtStationStillHasLevelOneAndOneCar)
{
    auto& station = Station(Design(), 2);
    station.Initialize(test::CarTemplate());
    EXPECT_FALSE(station.IsBought());
    EXPECT_EQ(station.CurrentLevel(), 1);
    EXPECT_EQ(station.SlotCount(), 1);
    ASSERT_NE(station.StationSlotItem()[0]->Car(), nullptr);
    // MakeStation leaves the slot objects inactive, so this shows that Initialize switched the
    // first one on.
    EXPECT_TRUE(station.StationSlotItem()[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(station.StationSlotItem()[1]->IsUnlocked());
    EXPECT_EQ(station.StationSlotItem()[1]->Car(), nullptr);
}

TEST_F(StationPlaceTest, RestoresSavedState)
{
    SaveManager::SetStationBought(StationId);
    SaveManager::SetStationLevel(StationId, 4);
    SaveManager::SetStationSlotCount(StationId, 2);
    auto& station = Station(Design(), 3);
    auto& locked = App().CreateGameObject("Locked");
    auto& unlocked = App().CreateGameObject("Unlocked");
    // Both objects are assigned before Initialize, which picks the one to show from the saved
    // purchase.
    station.SetLocked(&locked);
    station.SetUnlocked(&unlocked);
    station.Initialize(test::CarTemplate());

    EXPECT_TRUE(station.IsBought());
    EXPECT_EQ(station.CurrentLevel(), 4);
    EXPECT_EQ(station.SlotCount(), 2);
    EXPECT_DOUBLE_EQ(station.Price(), 100);
    EXPECT_FALSE(locked.ActiveSelf());
    EXPECT_TRUE(unlocked.ActiveSelf());
    EXPECT_TRUE(station.StationSlotItem()[1]->IsUnlocked());
    EXPECT_FALSE(station.StationSlotItem()[2]->IsUnlocked());
}

// The icon name comes from the fraction's UnlockLandIcon. The collider is never handed to the
// station: it is found on the station's own object and enabled, even if it started out disabled.
TEST_F(StationPlaceTest, InitializeShowsTheLandIconAndEnablesTheTouchArea)
{
    auto& station = Station(Design());
    auto& collider = station.GetGameObject().AddComponent<engine::BoxCollider2D>();
    collider.SetEnabled(false);
    auto& land = App().CreateGameObject("Land").AddComponent<engine::SpriteRenderer>();
    station.SetLandTrashIcon(&land);
    station.Initialize(test::CarTemplate());
    EXPECT_EQ(land.Sprite(), "Recycling_land");
    EXPECT_EQ(station.TouchCollider(), &collider);
    EXPECT_TRUE(collider.Enabled());
}

// Fixture for the path of a problem: a location announces it, a bought station of the same
// fraction sends a free car, and if there is none the location waits in AwaitingLocations.
class StationProblems : public StationPlaceTest {
protected:
    StationPlace& BoughtStation(int slots)
    {
        // The purchase is saved before Initialize, because a station that is not bought ignores
        // problems.
        SaveManager::SetStationBought(StationId);
        auto& station = Station(Design(), slots);
        station.Initialize(test::CarTemplate());
        return station;
    }
};

TEST_F(StationProblems, ProblemOfAnotherFractionIsNeverQueued)
{
    auto& station = BoughtStation(0); // no slot, so every own problem has to wait
    auto& location = test::MakeLocation(App(), {5, 0, 0});

    location.TryShowProblem(police.get());
    EXPECT_TRUE(station.AwaitingLocations().empty());
    EXPECT_EQ(station.TryGetAwaitingLocation(), nullptr);

    // End the police problem first, so that the same location can show one of the matching
    // fraction.
    location.ClearProblem(true);
    location.TryShowProblem(recycling.get());
    ASSERT_EQ(station.AwaitingLocations().size(), 1u);
    // TryGetAwaitingLocation hands out the location and removes it from the queue, so a caller
    // that drops the result loses the problem.
    EXPECT_EQ(station.TryGetAwaitingLocation(), &location);
    EXPECT_TRUE(station.AwaitingLocations().empty());
}

// The station has a free car from the start, so only the missing purchase can keep the problem
// from being served or queued.
TEST_F(StationProblems, UnboughtStationIgnoresProblems)
{
    auto& station = Station(Design(), 1);
    station.Initialize(test::CarTemplate());
    auto& location = test::MakeLocation(App(), {5, 0, 0});
    location.TryShowProblem(recycling.get());
    EXPECT_TRUE(station.AwaitingLocations().empty());
    EXPECT_TRUE(station.StationSlotItem()[0]->IsAvailable()) << "its car is never dispatched";
}

// A problem that finds a free car never enters the queue. Dispatch stops the location's timer, so
// the problem cannot run out while the car is on its way.
TEST_F(StationProblems, FreeCarIsSentAtOnce)
{
    auto& station = BoughtStation(2);
    auto& location = test::MakeLocation(App(), {5, 0, 0});
    location.TryShowProblem(recycling.get());
    EXPECT_TRUE(station.AwaitingLocations().empty());
    EXPECT_FALSE(station.StationSlotItem()[0]->IsAvailable()) << "the first free slot takes it";
    EXPECT_TRUE(location.IsTimerStopped());
}

// With a single car, the second problem has to queue and its timer keeps running. When the car
// finishes recycling, the station pays out and sends it to the waiting location without another
// trigger. The frame limit on the loop makes a car that never returns fail the expectations
// instead of hanging the test.
TEST_F(StationProblems, ProblemArrivingWhileEveryCarIsBusyIsServedByTheFirstCarThatBecomesFree)
{
    auto& station = BoughtStation(1);
    const double cash = manager->CurrencyAmount();
    auto& first = test::MakeLocation(App(), {2, 0, 0}, "First");
    auto& second = test::MakeLocation(App(), {-2, 0, 0}, "Second");

    first.TryShowProblem(recycling.get());
    second.TryShowProblem(recycling.get());
    ASSERT_EQ(station.AwaitingLocations().size(), 1u);
    EXPECT_FALSE(second.IsTimerStopped());

    // Out (0.1 s at speed 20), loading 0.5 s, home 0.1 s, recycling 1 s.
    for (int frame = 0; frame < 5 * 60 && !station.AwaitingLocations().empty(); ++frame)
        Frames(1);

    EXPECT_TRUE(station.AwaitingLocations().empty());
    EXPECT_FALSE(first.IsProblemActive()) << "the first problem was resolved";
    EXPECT_TRUE(second.IsTimerStopped()) << "the freed car took the waiting problem";
    // The loop ends on the frame that empties the queue, so the 11 of level 1 must already have
    // been paid by then.
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), cash + 11) << "paid out in the same step";
}

// With no slots the problem can only wait. When its time runs out the location must leave the
// queue, or a later car would be sent to a problem that is gone.
TEST_F(StationProblems, TimedOutProblemLeavesTheQueue)
{
    auto& station = BoughtStation(0);
    auto& location = test::MakeLocation(App(), {5, 0, 0});
    // Set before the problem is shown, so that this problem already runs with the short duration.
    location.SetProblemDuration(0.1f);
    location.TryShowProblem(recycling.get());
    ASSERT_EQ(station.AwaitingLocations().size(), 1u);
    Frames(12);
    EXPECT_FALSE(location.IsProblemActive());
    EXPECT_TRUE(station.AwaitingLocations().empty());
}

// Looking for work skips an entry whose problem has ended but does not remove it. The live
// location behind it is returned and taken out, the stale one stays at the front, and the next
// call finds nothing suitable and returns null.
TEST_F(StationProblems, QueueEntriesThatNoLongerQualifyStay)
{
    auto& station = BoughtStation(0);
    auto& stale = test::MakeLocation(App(), {5, 0, 0}, "Stale");
    auto& live = test::MakeLocation(App(), {6, 0, 0}, "Live");
    stale.TryShowProblem(recycling.get());
    live.TryShowProblem(recycling.get());
    // Ends without the disappear notice, as a problem resolved by another station would.
    stale.ClearProblem(true);

    EXPECT_EQ(station.TryGetAwaitingLocation(), &live);
    ASSERT_EQ(station.AwaitingLocations().size(), 1u);
    EXPECT_EQ(station.AwaitingLocations()[0].Get(), &stale);
    EXPECT_EQ(station.TryGetAwaitingLocation(), nullptr);
}

// Records the hand flag of each press event, so a test can tell how many were sent, in which order
// and by which route.
class StationTouch : public StationPlaceTest {
protected:
    void SetUp() override
    {
        StationPlaceTest::SetUp();
        kit::EventManager::Instance()->AddListener<StationPressed>(pressedHandler);
    }
    // The handler captures this fixture, so it must be unregistered before the fixture is
    // destroyed.
    void TearDown() override { kit::EventManager::RemoveListenerIfAlive<StationPressed>(pressedHandler); }

    std::vector<bool> pressed; // the hand flag of each StationPressed
    kit::EventDelegate<StationPressed> pressedHandler{[this](const StationPressed& e) { pressed.push_back(e.ShowHand); }};
};

// Both entry points check access by themselves, which is why two calls give two warnings and no
// event.
TEST_F(StationTouch, InaccessibleStationLogsTheWarningAndOpensNothing)
{
    auto& station = Station(Design());
    station.Initialize(test::CarTemplate());
    station.SetAccessible(false);

    station.OnStationTouched();
    station.GoToStationPlace();

    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Station touched is not accessible"), 2);
    EXPECT_TRUE(pressed.empty());
}

// A touch sends false and GoToStationPlace sends true. The station is not bought here, so being
// accessible is enough to open it.
TEST_F(StationTouch, TouchAndGoToDifferOnlyInTheHandFlag)
{
    auto& station = Station(Design());
    station.Initialize(test::CarTemplate());
    station.OnStationTouched();
    station.GoToStationPlace();
    EXPECT_EQ(pressed, (std::vector<bool>{false, true}));
}

// Buying saves the purchase, announces it, hides the locked object and shows the box. The station
// then stays in box mode: the next touch is used up by opening the box and revealing the unlocked
// object, and only the touch after that sends StationPressed.
TEST_F(StationTouch, BoughtStationOpensItsBoxOnTheFirstTouch)
{
    auto& station = Station(Design());
    auto& box = App().CreateGameObject("Box");
    auto& locked = App().CreateGameObject("Locked");
    auto& unlocked = App().CreateGameObject("Unlocked");
    // Start hidden, so that a visible box after Buy can only be the station's doing.
    box.SetActive(false);
    station.SetOpeningBox(&box);
    station.SetLocked(&locked);
    station.SetUnlocked(&unlocked);
    station.Initialize(test::CarTemplate());

    bool bought = false;
    kit::EventDelegate<StationBought> onBought([&](const StationBought& e) { bought = e.StationPlace == &station; });
    kit::EventManager::Instance()->AddListener<StationBought>(onBought);
    station.Buy();
    // The handler refers to local variables by reference, so it must not stay registered beyond
    // this test.
    kit::EventManager::Instance()->RemoveListener<StationBought>(onBought);

    EXPECT_TRUE(bought);
    EXPECT_TRUE(SaveManager::IsStationBought(StationId));
    EXPECT_TRUE(box.ActiveSelf());
    EXPECT_FALSE(locked.ActiveSelf());
    EXPECT_TRUE(station.IsBoxMode());

    station.OnStationTouched();
    EXPECT_TRUE(pressed.empty()) << "the first touch opens the box";
    EXPECT_FALSE(box.ActiveSelf());
    EXPECT_TRUE(unlocked.ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "First station bought"), 1);

    station.OnStationTouched();
    EXPECT_EQ(pressed, std::vector<bool>{false});
}

// The first-purchase message belongs to the tutorial and is left out once that is passed. No box,
// locked or unlocked object is assigned here, so Buy and OpeningBox also have to work without
// them.
TEST_F(StationTouch, OpeningTheBoxAfterTheTutorialLogsNothing)
{
    SaveManager::SetTutorialPassed();
    auto& station = Station(Design());
    station.Initialize(test::CarTemplate());
    station.Buy();
    station.OpeningBox();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "First station bought"), 0);
}

// Buying starts the appear sound and opening the box starts the other. MuteAudio has two effects,
// checked in turn: it stops what is playing, and it keeps later sounds from starting.
TEST_F(StationTouch, TheBoxSoundsPlayAsTheBoxAppearsAndOpensUntilTheStationIsMuted)
{
    // No frame is stepped in this test, so a sound that was started cannot have ended by itself
    // before it is checked.
    const auto clip = std::make_shared<const engine::AudioClip>(engine::SoundDescription{.Name = "box", .Length = 2, .WrapTail = false, .Gain = 1, .Notes = {}});
    auto source = [&](const char* name) {
        auto& sound = App().CreateGameObject(name).AddComponent<engine::AudioSource>();
        sound.SetClip(clip);
        return &sound;
    };
    struct Built {
        StationPlace* Station;
        engine::AudioSource* Appear;
        engine::AudioSource* Open;
    };
    // Builds a station with its own pair of sources, so that the muted station cannot be mistaken
    // for the one that played.
    auto build = [&](const char* guid) {
        StationDesign design = Design();
        design.Guid = guid;
        Built built{&Station(design), source("Appear"), source("Open")};
        built.Station->SetBoxAppearSource(built.Appear);
        built.Station->SetBoxOpenSource(built.Open);
        built.Station->Initialize(test::CarTemplate());
        return built;
    };

    const Built played = build(StationId);
    played.Station->Buy();
    EXPECT_TRUE(played.Appear->IsPlaying());
    EXPECT_FALSE(played.Open->IsPlaying());
    played.Station->OnStationTouched();
    EXPECT_TRUE(played.Open->IsPlaying()) << "the touch opens the box";
    played.Station->MuteAudio();
    EXPECT_FALSE(played.Appear->IsPlaying()) << "muting stops both";
    EXPECT_FALSE(played.Open->IsPlaying());

    // A different GUID, since the first purchase is saved under StationId and would make this
    // station start out as bought.
    const Built muted = build("5a000000000000000000000000000002");
    muted.Station->MuteAudio();
    muted.Station->Buy();
    muted.Station->OpeningBox();
    EXPECT_FALSE(muted.Appear->IsPlaying());
    EXPECT_FALSE(muted.Open->IsPlaying());
}

class StationMarkers : public StationPlaceTest {
protected:
    // Everything is wired before Initialize, so the markers are in place when the station first
    // works out what to show.
    StationPlace& MarkedStation(const StationDesign& design)
    {
        auto& station = Station(design);
        station.SetLocked(&App().CreateGameObject("Locked"));
        station.SetUnlocked(&App().CreateGameObject("Unlocked"));
        station.SetLockedNotification(&buyMarker);
        station.SetUnlockedNotification(&upgradeMarker);
        station.Initialize(test::CarTemplate());
        return station;
    }

    // These initializers run while the fixture is being constructed, before SetUp, so App() must
    // already be usable at that point.
    engine::GameObject& buyMarker = App().CreateGameObject("BuyMarker");
    engine::GameObject& upgradeMarker = App().CreateGameObject("UpgradeMarker");
};

// The buy marker needs both access and enough cash. The price itself is enough: 99 hides the
// marker and 100 shows it, while 500 without access does not. The upgrade marker stays hidden
// throughout because the station is not bought.
TEST_F(StationMarkers, BuyMarkerFollowsCashAndAccess)
{
    auto& station = MarkedStation(Design()); // buy price 100
    struct Row {
        double cash;
        bool accessible;
        bool buyMarker;
    };
    for (const Row row : {Row{99, true, false}, Row{100, true, true}, Row{500, false, false}, Row{500, true, true}}) {
        station.SetAccessible(row.accessible);
        manager->SetCashAmount(row.cash);
        EXPECT_EQ(buyMarker.ActiveSelf(), row.buyMarker) << row.cash << (row.accessible ? " accessible" : "");
        EXPECT_FALSE(upgradeMarker.ActiveSelf());
    }
}

// Once the station is bought, the upgrade marker takes over and appears at exactly the upgrade
// price, 20 × 1.5 = 30. At the maximum level it is hidden for good, however much cash there is.
TEST_F(StationMarkers, UpgradeMarkerFollowsCashUntilTheMaximumLevel)
{
    SaveManager::SetStationBought(StationId);
    StationDesign design = Design();
    design.MaxLevel = 3;
    auto& station = MarkedStation(design); // upgrade price at level 1: 30
    manager->SetCashAmount(29);
    EXPECT_FALSE(upgradeMarker.ActiveSelf());
    manager->SetCashAmount(30);
    EXPECT_TRUE(upgradeMarker.ActiveSelf());
    EXPECT_FALSE(buyMarker.ActiveSelf());

    // Jumps to the level cap. The huge amount of cash that follows rules out the price as the
    // reason for the hidden marker.
    station.UpdateData(3);
    manager->SetCashAmount(1e9);
    EXPECT_FALSE(upgradeMarker.ActiveSelf());
    EXPECT_FALSE(buyMarker.ActiveSelf());

    // No longer listening: a marker shown by hand stays as it is.
    upgradeMarker.SetActive(true);
    manager->SetCashAmount(5);
    EXPECT_TRUE(upgradeMarker.ActiveSelf());
}

// The image depends on two conditions, so three states are checked: locked, accessible, and bought
// with access taken away again. SetAccessible updates it even before Initialize.
TEST_F(StationMarkers, LockedImageShowsOnlyWhileNeitherBoughtNorAccessible)
{
    auto& lockedImage = App().CreateGameObject("LockedImage").AddComponent<engine::SpriteRenderer>();
    auto& station = Station(Design());
    station.SetLockedImage(&lockedImage);
    station.SetAccessible(false);
    EXPECT_TRUE(lockedImage.Enabled());
    station.SetAccessible(true);
    EXPECT_FALSE(lockedImage.Enabled());
    station.Initialize(test::CarTemplate());
    station.Buy();
    station.SetAccessible(false);
    EXPECT_FALSE(lockedImage.Enabled());
}

// Upgrades are added to a starting factor of 1 and do not compound: three times 0.1 gives 1.3, not
// 1.331, and twice 0.5 gives 2, not 2.25. Speed is multiplied by its factor and loading time
// divided, so 0.5 s becomes 0.25 s.
TEST_F(StationPlaceTest, UpgradeFactorsReachEverySlotAndCar)
{
    auto& station = Station(Design(), 2);
    station.Initialize(test::CarTemplate());
    for (int i = 0; i < 3; ++i)
        station.AddSpeedMultiplier(0.1f);
    station.AddLoadingTimeReductionFactor(0.5f);
    station.AddLoadingTimeReductionFactor(0.5f);

    // The second slot had no car when the upgrades were applied, so the station has to remember
    // the factors and pass them on when it opens a slot.
    station.SetSlotCount(2); // opened after the upgrades
    for (const auto& slot : station.StationSlotItem()) {
        EXPECT_FLOAT_EQ(slot->SpeedMultiplier(), 1.3f);
        EXPECT_FLOAT_EQ(slot->LoadingTimeReductionFactor(), 2.0f);
        ASSERT_NE(slot->Car(), nullptr);
        EXPECT_FLOAT_EQ(slot->Car()->Speed(), 20 * 1.3f);
        EXPECT_FLOAT_EQ(slot->Car()->LoadingTime(), 0.25f);
    }
}

} // namespace
} // namespace civic::game
