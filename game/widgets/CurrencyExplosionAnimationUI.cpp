#include "game/widgets/CurrencyExplosionAnimationUI.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "game/widgets/SkeletonArt.hpp"
#include "kit/pooling/ObjectsPoolManager.hpp"

namespace civic::game {

float CurrencyExplosionAnimationUI::AnimationDuration() const
{
    auto* art = _effectArt.Get();
    return art ? ArtAnimationLength(*art, AnimationName, 0) : 0;
}

void CurrencyExplosionAnimationUI::OnEnable() { _isListening = true; }

void CurrencyExplosionAnimationUI::OnDisable() { _isListening = false; }

void CurrencyExplosionAnimationUI::OnGotFromPool()
{
    if (!_isListening)
        return;
    // Reduced motion leaves the burst out: the copy goes back to its pool on the next frame.
    const bool burst = !App().ReducedMotion();
    if (auto* art = _effectArt.Get(); art && burst)
        PlayArtAnimation(*art, AnimationName, false);
    StopCoroutine(_pendingReturn);
    _pendingReturn = StartCoroutine(ReturnAfterAnimation(burst ? AnimationDuration() : 0));
}

void CurrencyExplosionAnimationUI::OnRecycledToPool() { StopCoroutine(_pendingReturn); }

engine::Task<> CurrencyExplosionAnimationUI::ReturnAfterAnimation(float delay)
{
    co_await engine::Seconds(delay);
    // A pool adds the marker to copies of templates that lack one, after this component woke.
    if (!_poolObject)
        _poolObject = GetComponentInParent<kit::PoolObject>();
    auto* poolObject = _poolObject.Get();
    if (poolObject && kit::ObjectsPoolManager::HasInstance())
        kit::ObjectsPoolManager::Instance()->ReturnObjectToPool(poolObject->GetGameObject());
}

} // namespace civic::game
