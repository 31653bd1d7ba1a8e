/*
 * Follows a pooled effect through its round trip: taken from the pool, played, and handed back
 * when its animation ends. The fixture builds a pool with one copy from a prefab, so the pool's
 * available count tells whether that copy is out. Tests note the engine clock when the copy is
 * taken and step frames to just before and just after the expected end. Reduced motion and a
 * second take during play are covered as well.
 */
#include "game/widgets/CurrencyExplosionAnimationUI.hpp"

#include "engine/Time.hpp"
#include "game/hud/HudTestArt.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"
#include "kit/pooling/PoolObject.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace civic::game {
namespace {

constexpr const char* PoolName = "CashExplosionAnimationOverlay";
constexpr double Frame = 1.0 / 60.0;

class CurrencyExplosion : public test::AppTest {
protected:
    void SetUp() override
    {
        auto effect = std::make_shared<engine::Prefab>();
        effect->Name = "CashExplosion";
        effect->Build = [](engine::GameObject& root) {
            root.AddComponent<kit::PoolObject>();
            auto& art = test::AddWidgetArt(root);
            root.AddComponent<CurrencyExplosionAnimationUI>().SetEffectArt(&art);
        };
        kit::InitialPoolDescription description;
        description.PoolName = PoolName;
        // With a single copy, the available count reads 0 while the effect is out and 1 once it is
        // back.
        description.PoolSize = 1;
        description.Template = effect;
        description.FixedSize = true;
        pools = &App().CreateGameObject("Pools").AddComponent<kit::ObjectsPoolManager>(
            std::vector<kit::InitialPoolDescription>{description});
        Frames(1);
    }

    const kit::IPoolInfo& Pool() const { return *pools->PoolsInfo().front(); }

    /// Runs frames until `seconds` have passed since `start`.
    void RunUntil(double start, double seconds)
    {
        // The tolerance keeps a rounding error in the clock from costing an extra frame when the
        // elapsed time lands a hair short of the target.
        while (engine::Time::TimeSinceStart() - start < seconds - 1e-9)
            App().Step();
    }

    kit::ObjectsPoolManager* pools = nullptr;
};

TEST_F(CurrencyExplosion, PlaysOnceAndGoesBackToItsPoolWhenTheAnimationEnds)
{
    engine::GameObject* effect = pools->GetObjectFromPool(PoolName, {10, 20, 0});
    ASSERT_NE(effect, nullptr);
    const double taken = engine::Time::TimeSinceStart();
    auto* explosion = effect->GetComponent<CurrencyExplosionAnimationUI>();
    EXPECT_FLOAT_EQ(explosion->AnimationDuration(), test::EffectLength);
    EXPECT_EQ(test::Playing(*explosion->EffectArt()), "animation");
    EXPECT_EQ(Pool().AvailableObjectsCount(), 0);

    // Checking one frame before the end and one frame after it pins the return to the animation's
    // length, neither early nor late.
    RunUntil(taken, test::EffectLength - Frame);
    EXPECT_TRUE(effect->ActiveSelf()) << "still playing";
    RunUntil(taken, test::EffectLength + Frame);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_TRUE(effect->GetComponent<kit::PoolObject>()->IsInPool());
    EXPECT_EQ(Pool().AvailableObjectsCount(), 1);

    // The copy serves the next burst.
    EXPECT_EQ(pools->GetObjectFromPool(PoolName), effect);
}

TEST_F(CurrencyExplosion, WithReducedMotionTheBurstIsLeftOut)
{
    App().SetReducedMotion(true);
    engine::GameObject* effect = pools->GetObjectFromPool(PoolName, {10, 20, 0});
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(test::Playing(*effect->GetComponent<CurrencyExplosionAnimationUI>()->EffectArt()), "animation");
    // The copy is still handed out, so it must also find its way back, here within two frames
    // instead of a whole effect length.
    Frames(2);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(Pool().AvailableObjectsCount(), 1);
}

TEST_F(CurrencyExplosion, TakenAgainBeforeItReturnedStartsOverAndReturnsOnce)
{
    engine::GameObject* effect = pools->GetObjectFromPool(PoolName);
    ASSERT_NE(effect, nullptr);
    auto* poolObject = effect->GetComponent<kit::PoolObject>();
    Frames(18); // 0.3 s into the burst
    // Raised by hand on the copy that is still out, so the widget sees a second take with no
    // return in between.
    poolObject->RaiseGotFromPool();
    const double retaken = engine::Time::TimeSinceStart();
    EXPECT_EQ(test::Playing(*effect->GetComponent<CurrencyExplosionAnimationUI>()->EffectArt()), "animation");
    EXPECT_FLOAT_EQ(effect->GetComponent<engine::SkeletonAnimation>()->AnimationState().GetCurrent(0)->TrackTime(), 0)
        << "the animation starts over";

    // Timed from the second take. The return due from the first one would fall about 0.3 s
    // earlier, so a copy still active here shows that it did not happen.
    RunUntil(retaken, test::EffectLength - Frame);
    EXPECT_TRUE(effect->ActiveSelf()) << "the first return was cancelled";
    RunUntil(retaken, test::EffectLength + Frame);
    EXPECT_FALSE(effect->ActiveSelf());
    // Another second of frames gives a leftover return the time to show up in the count or in the
    // log.
    Frames(60);
    EXPECT_EQ(Pool().AvailableObjectsCount(), 1);
    // Returning twice would warn that the copy is already in its pool.
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.Level, engine::LogLevel::Warning) << entry.Message;
}

} // namespace
} // namespace civic::game
