#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"
#include "kit/pooling/PoolObject.hpp"

namespace civic::engine {
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

/// A pooled burst of coins: each time it is taken from its pool it plays "animation" once and puts
/// itself back into the pool when that animation is over (AnimationDuration seconds of game time).
/// Taken again before it went back, it starts over and goes back once, a full length later.
///
/// It must sit on the pooled copy (its root or a child) so that the copy's PoolObject tells it; it
/// reacts only while enabled.
class CurrencyExplosionAnimationUI : public engine::Component, public kit::PoolObject::IPoolEventsHandler {
public:
    static constexpr const char* AnimationName = "animation";

    // Scene data of the template.
    /// Unless set, the PoolObject on this object or above it (looked up when first needed).
    kit::PoolObject* PoolObject() const { return _poolObject.Get(); }
    void SetPoolObject(engine::Ref<kit::PoolObject> poolObject) { _poolObject = std::move(poolObject); }
    engine::SkeletonAnimation* EffectArt() const { return _effectArt.Get(); }
    void SetEffectArt(engine::Ref<engine::SkeletonAnimation> art) { _effectArt = std::move(art); }

    /// The length of the art's "animation"; 0 without art or without that animation.
    float AnimationDuration() const;

    void OnObjectCreated() override {}
    void OnGotFromPool() override;
    void OnRecycledToPool() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> ReturnAfterAnimation(float delay);

    engine::Ref<kit::PoolObject> _poolObject;
    engine::Ref<engine::SkeletonAnimation> _effectArt;
    bool _isListening = false;
    engine::Coroutine _pendingReturn;
};

} // namespace civic::game
