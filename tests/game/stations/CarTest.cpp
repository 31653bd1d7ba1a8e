/*
 * Follows a station's car through its whole round: taking a problem, driving there by road,
 * loading, returning to its slot, unloading and being paid. Build lays out a small road with a
 * bend, one bought station and two locations, starts the world and takes the car from the slot.
 * Showing a problem sends the car off, and StepUntil then steps time until a condition holds while
 * recording how near the car came to S1, which tells the road from the straight line.
 */
#include "game/stations/Car.hpp"

#include "game/traffic/TrafficTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace civic::game {
namespace {

using engine::Vec3;

constexpr const char* TrashGuid = "0123456789abcdef0123456789abcdef";
constexpr const char* StationGuid = "11111111111111111111111111111111";

/// One bought station in an unlocked zone: its slot stands below segment S0 of the road
/// S0 (0,0) – S1 (10,0) – S2 (10,10); the location's stop point is just above S2, so the way by
/// road passes S1 while the straight line does not come near it.
class CarTest : public test::AppTest {
protected:
    void Build(test::StationSettings settings = {}, float carSpeed = 5, float problemDuration = 30)
    {
        world = std::make_unique<test::TrafficTestWorld>(App(), false, carSpeed);
        s0 = &world->Segment({0, 0});
        s1 = &world->Segment({10, 0});
        s2 = &world->Segment({10, 10});
        test::TrafficTestWorld::Road(*s0, *s1);
        test::TrafficTestWorld::Road(*s1, *s2);
        zone = &world->AddZone("Center", test::MakeStation(trash, StationGuid, settings), {s0, s1, s2}, true);
        slot = &world->AddSlot(*zone, Home, s0);
        location = &world->AddLocation(*zone, Far, problemDuration);
        second = &world->AddLocation(*zone, {11, 0}, problemDuration);
        // The station must be bought before the world starts, because the car is taken from the
        // slot right after the start.
        SaveManager::SetStationBought(StationGuid);
        world->Start();
        car = slot->Car();
        ASSERT_NE(car, nullptr);
    }

    Vec3 CarPosition() const { return car->GetTransform().Position(); }

    /// Steps frames until `done` holds (at most `seconds`); returns whether it did.
    template <class Pred>
    bool StepUntil(Pred done, float seconds, float dt = 1.0f / 60)
    {
        for (float t = 0; t < seconds; t += dt) {
            if (done())
                return true;
            App().Step(dt);
            nearestToS1 = std::min(nearestToS1, Vec3::Distance(CarPosition(), s1->Position()));
        }
        return done();
    }

    static constexpr Vec3 Home{0, -1, 0};
    static constexpr Vec3 Far{10, 11, 0};

    std::shared_ptr<FractionConfig> trash = test::MakeFraction(App(), "trash", TrashGuid);
    test::LocationEventLog events;
    std::unique_ptr<test::TrafficTestWorld> world;
    RoadSegment* s0 = nullptr;
    RoadSegment* s1 = nullptr;
    RoadSegment* s2 = nullptr;
    Zone* zone = nullptr;
    StationSlotItem* slot = nullptr;
    Location* location = nullptr;
    Location* second = nullptr;
    Car* car = nullptr;
    // The smallest distance over the whole test; it starts at the largest float so that the first
    // sample replaces it.
    float nearestToS1 = std::numeric_limits<float>::max();
};

TEST_F(CarTest, ServesAProblemByRoadAndIsPaidAtItsSlot)
{
    Build();
    EXPECT_TRUE(car->IsAvailable());
    EXPECT_LT(Vec3::Distance(CarPosition(), Home), 1e-4f);
    EXPECT_FLOAT_EQ(car->CapacityBar()->CapacityBar()->FillAmount(), 0);
    const double cashBefore = world->Gameplay().CurrencyAmount();

    location->TryShowProblem(trash.get());
    EXPECT_FALSE(car->IsAvailable());
    EXPECT_TRUE(location->IsTimerStopped());

    // The way by road is 1 + 10 + 10 + 1 = 22 units, 4.4 s at speed 5, and the rest of the 8 s is
    // left for loading.
    ASSERT_TRUE(StepUntil([&] { return !events.Resolved.empty(); }, 8));
    EXPECT_LT(nearestToS1, Car::ArrivalRadius); // it took the road, not the straight line
    EXPECT_EQ(events.Resolved.front(), location);
    EXPECT_FLOAT_EQ(car->CapacityBar()->CapacityBar()->FillAmount(), 1);
    // Loading is done but the round is not: the car stays taken until it has unloaded at its slot.
    EXPECT_TRUE(car->IsReturning());
    EXPECT_FALSE(car->IsAvailable());

    ASSERT_TRUE(StepUntil([&] { return car->IsAvailable(); }, 8));
    // The pay of 10 is there only once the car is back and free again.
    EXPECT_DOUBLE_EQ(world->Gameplay().CurrencyAmount(), cashBefore + 10);
    EXPECT_EQ(car->LoopsCount(), 1);
    EXPECT_FLOAT_EQ(car->CapacityBar()->CapacityBar()->FillAmount(), 0);
    EXPECT_LT(Vec3::Distance(CarPosition(), Home), Car::ArrivalRadius);

    // Parked: nothing moves it until the next job.
    const Vec3 parked = CarPosition();
    App().StepFrames(60);
    EXPECT_EQ(CarPosition(), parked);
}

TEST_F(CarTest, AProblemWithACarOnTheWayNeverTimesOut)
{
    Build({}, 5, 1); // the problem lasts 1 s, the drive about 4.4 s
    location->TryShowProblem(trash.get());
    App().StepSeconds(2);
    EXPECT_TRUE(location->IsAwaiting());
    // The problem would have run out after 1 s; a bar still full after 2 s shows that its timer
    // stands still.
    EXPECT_FLOAT_EQ(location->DurationBar()->FillAmount(), 1);

    ASSERT_TRUE(StepUntil([&] { return !events.Resolved.empty(); }, 8));
    EXPECT_TRUE(events.TimedOut.empty());
}

TEST_F(CarTest, UnloadingShowsTheForcedSideAndReleasesItAfterwards)
{
    Build();
    location->TryShowProblem(trash.get());
    ASSERT_TRUE(StepUntil([&] { return !events.Resolved.empty(); }, 8));
    ASSERT_TRUE(StepUntil([&] { return Vec3::Distance(CarPosition(), Home) < Car::ArrivalRadius; }, 8));
    App().Step();
    auto* entry = car->CarAnimation()->BodyAnimation()->AnimationState().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "right");
    // The animation is named "right" while the side is Left, so both are checked and neither can
    // stand in for the other.
    EXPECT_EQ(car->CarAnimation()->CurrentSide(), CarSide::Left);

    ASSERT_TRUE(StepUntil([&] { return car->IsAvailable(); }, 3));
    location->TryShowProblem(trash.get());
    // Three frames are 0.25 units, well short of S0 one unit above the slot, so the car is still
    // driving straight up.
    App().StepFrames(3); // up the screen to S0
    EXPECT_EQ(car->CarAnimation()->CurrentSide(), CarSide::Back);
}

TEST_F(CarTest, AWaitingProblemIsTakenInTheStepThatPaysOut)
{
    Build();
    location->TryShowProblem(trash.get());
    second->TryShowProblem(trash.get());
    // The only car has gone to the first location, so the second has to wait in the station's
    // queue with its timer still running.
    ASSERT_EQ(zone->StationPlace()->AwaitingLocations().size(), 1u);
    EXPECT_FALSE(second->IsTimerStopped());

    const double cashBefore = world->Gameplay().CurrencyAmount();
    ASSERT_TRUE(StepUntil([&] { return world->Gameplay().CurrencyAmount() > cashBefore; }, 16));
    // StepUntil stopped right after the step in which the cash rose, so the car must have taken
    // the waiting problem within that same step, without a free frame in between.
    EXPECT_FALSE(car->IsAvailable());
    EXPECT_FALSE(car->IsReturning());
    EXPECT_TRUE(second->IsTimerStopped());
    EXPECT_TRUE(zone->StationPlace()->AwaitingLocations().empty());
    EXPECT_EQ(car->LoopsCount(), 1);

    ASSERT_TRUE(StepUntil([&] { return events.Resolved.size() == 2; }, 8));
    EXPECT_EQ(events.Resolved.back(), second);
}

TEST_F(CarTest, ArrivesAndReturnsAtLargeSteps)
{
    Build({}, 10); // a step of 0.5 s at speed 10 is 5 units, fifty times the arrival radius
    const double cashBefore = world->Gameplay().CurrencyAmount();
    location->TryShowProblem(trash.get());

    ASSERT_TRUE(StepUntil([&] { return !events.Resolved.empty(); }, 10, 0.5f));
    // Samples are taken only after steps, so the car must end one at the bend. Were the rest of a
    // step carried on, it would stand at x = 4, then 9, then beyond the bend at y = 4, and come no
    // nearer than 1.
    EXPECT_LT(nearestToS1, Car::ArrivalRadius);
    ASSERT_TRUE(StepUntil([&] { return car->IsAvailable(); }, 10, 0.5f));
    EXPECT_DOUBLE_EQ(world->Gameplay().CurrencyAmount(), cashBefore + 10);
    EXPECT_LT(Vec3::Distance(CarPosition(), Home), Car::ArrivalRadius);
}

TEST_F(CarTest, ASpeedUpgradeWhileDrivingCountsFromTheNextFrame)
{
    Build();
    location->TryShowProblem(trash.get());
    // Half a second at speed 5 is at most 2.5 units, so the car is on the level stretch to S1 and
    // the whole next step shows in x.
    App().StepFrames(30); // 0.2 s to S0, then along the road towards S1
    const Vec3 before = CarPosition();
    zone->AddSpeedMultiplier(1);
    EXPECT_FLOAT_EQ(car->Speed(), 10);
    App().Step();
    EXPECT_NEAR(CarPosition().x - before.x, 10.0f / 60, 1e-4f);
}

TEST_F(CarTest, ALoadingUpgradeDuringTheWaitDoesNotShortenIt)
{
    Build({.LoadingTime = 2});
    location->TryShowProblem(trash.get());
    ASSERT_TRUE(StepUntil([&] { return Vec3::Distance(CarPosition(), Far) < Car::ArrivalRadius; }, 8));
    // The factor grows from 1 to 2, so 2 s becomes 1 s for the next loading, while the wait
    // already begun keeps its length.
    zone->AddLoadingTimeReductionFactor(1);
    EXPECT_FLOAT_EQ(car->LoadingTime(), 1);

    // A shortened wait would be over by 1.9 s. The further 0.15 s passes the original 2 s.
    App().StepSeconds(1.9);
    EXPECT_TRUE(events.Resolved.empty());
    App().StepSeconds(0.15);
    EXPECT_EQ(events.Resolved.size(), 1u);
}

TEST_F(CarTest, WithoutARouteTheCarDrivesStraight)
{
    Build();
    s1->Lock(); // the only road to S2
    location->TryShowProblem(trash.get());
    ASSERT_TRUE(StepUntil([&] { return !events.Resolved.empty(); }, 8));
    // The straight line from the slot to the location passes S1 at about 7 units, so anything
    // above 1 rules out the road.
    EXPECT_GT(nearestToS1, 1.0f);
}

} // namespace
} // namespace civic::game
