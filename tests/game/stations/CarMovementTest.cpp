/*
 * Checks how a car moves and arrives without a slot or roads, so that only its step length, its
 * arrival radius and its speed and loading factors matter. A test shows a problem at a location,
 * gives the car that location as its target and steps time by hand. Arriving starts the loading,
 * and its end is seen as a resolved event in the shared log.
 */
#include "game/stations/Car.hpp"

#include "game/traffic/TrafficTestScene.hpp"
#include "engine/Transform.hpp"
#include "game/traffic/Location.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace civic::game {
namespace {

using engine::Vec3;

/// A car on its own (no slot, no roads) drives straight at its target.
class CarMovementTest : public test::AppTest {
protected:
    Car& MakeCar(Vec3 position)
    {
        auto& object = App().CreateGameObject("Car");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Car>();
    }

    std::shared_ptr<FractionConfig> trash = test::MakeFraction(App(), "trash", "0123456789abcdef0123456789abcdef");
    test::LocationEventLog events;
};

struct LargeStepCase {
    std::string Name;
    float SpeedMultiplier; ///< on the base speed of 5
    float DeltaTime;
    Vec3 Target;
};

TEST_F(CarMovementTest, ArrivesAtLargeStepsWithoutPassingItsPoint)
{
    const std::vector<LargeStepCase> cases = {
        {"dt 0.5 at speed 10", 2, 0.5f, {23, 0, 0}},
        {"dt 0.5 at speed 10, diagonal", 2, 0.5f, {-13, 17, 0}},
        {"a step far longer than the way", 20, 0.5f, {0.35f, 0, 0}},
        {"dt 1/3 at speed 50", 10, 1.0f / 3, {40, -41, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& location = test::MakeLocation(App(), c.Target);
        location.TryShowProblem(trash.get());
        Car& car = MakeCar({0, 0, 0});
        car.SetMultiplierSpeed(c.SpeedMultiplier);
        car.SetTarget(location);
        // Taking the target must stop the problem's timer, or the problem could run out while the
        // car is still driving.
        ASSERT_TRUE(location.IsTimerStopped());

        const float way = c.Target.Magnitude();
        const float maxStep = car.Speed() * c.DeltaTime;
        // The number of steps to arrive, rounded up: 23 units at 10 * 0.5 = 5 a step is 4.6, cut
        // to 4, plus 1 makes 5. The loop runs one step more to see that the car stays there.
        const int needed = static_cast<int>(way / maxStep) + 1;
        for (int i = 0; i < needed + 1; ++i) {
            App().Step(c.DeltaTime);
            const Vec3 p = car.GetTransform().Position();
            // Never beyond the point along the way there.
            EXPECT_LE(Vec3::Distance(p, Vec3{}), way + 1e-3f);
        }
        EXPECT_LT(Vec3::Distance(car.GetTransform().Position(), c.Target), Car::ArrivalRadius);

        // Arrival started loading: the problem is resolved once the base loading time has passed.
        const std::size_t resolvedBefore = events.Resolved.size();
        // Loading takes 5 s at the base factor. Twenty steps give 10 s at 0.5 s a step and about
        // 6.7 s at a third, enough for each case.
        for (int i = 0; i < 20 && events.Resolved.size() == resolvedBefore; ++i)
            App().Step(c.DeltaTime);
        EXPECT_EQ(events.Resolved.size(), resolvedBefore + 1);
        EXPECT_TRUE(location.IsAvailable());
        App().Destroy(&car.GetGameObject());
        App().Destroy(&location.GetGameObject());
        // A step of no length carries out the two removals without time passing, so the next case
        // starts without the old car and location.
        App().Step(0);
    }
}

TEST_F(CarMovementTest, NormalStepsArriveWithinTheRadiusWithoutSnapping)
{
    auto& location = test::MakeLocation(App(), {1, 0, 0});
    location.TryShowProblem(trash.get());
    Car& car = MakeCar({0, 0, 0});
    car.SetTarget(location);
    EXPECT_FALSE(car.IsAvailable());

    Frames(10); // 5 units/s for 1/6 s: 0.83 of the way
    EXPECT_NEAR(car.GetTransform().Position().x, 5.0f * 10 / 60, 1e-4f);
    Frames(1); // within 0.1 of the point (0.083 away): arrived, and stays where it is
    const float arrivedAt = car.GetTransform().Position().x;
    // The car stops at 0.917, where its step ended; being moved onto the point would give 1.
    EXPECT_NEAR(arrivedAt, 5.0f * 11 / 60, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(car.GetTransform().Position().x, arrivedAt);
}

TEST_F(CarMovementTest, DerivedValuesFollowTheFactors)
{
    Car& car = MakeCar({0, 0, 0});
    EXPECT_FLOAT_EQ(car.Speed(), 5);
    EXPECT_FLOAT_EQ(car.LoadingTime(), 5);
    EXPECT_FLOAT_EQ(car.UnloadingTime(), Car::DefaultUnloadingTime);
    car.SetMultiplierSpeed(1.3f);
    car.SetLoadingTimeReductionFactor(2);
    // The speed is multiplied by its factor, 5 * 1.3 = 6.5, while the loading time is divided by
    // its own, 5 / 2 = 2.5.
    EXPECT_FLOAT_EQ(car.Speed(), 6.5f);
    EXPECT_FLOAT_EQ(car.LoadingTime(), 2.5f);
}

} // namespace
} // namespace civic::game
