/*
 * Turns a star count into the chest widget's animations. Setup records a count and loops its idle
 * at once, while PlayRewardAnimationAsync runs a star's arrival step by step: flight, sound, step
 * animation, pop-up, idle. Both end in PlayIdleAnimation, which wraps the shared count before it
 * picks an entry of Datas.
 */
#include "game/rewards/UIChestClaim.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/rewards/Chest.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {

void UIChestClaim::Setup(int stars)
{
    _starsCount = stars;
    PlayIdleAnimation();
}

void UIChestClaim::ClampStars()
{
    // With seven steps a count of 6 stays and 7 becomes 0. An empty list turns every count into 0,
    // so PlayIdleAnimation never indexes it.
    if (_starsCount < 0 || _starsCount >= static_cast<int>(_elements.Datas.size()))
        _starsCount = 0;
}

void UIChestClaim::PlayIdleAnimation()
{
    ClampStars();
    if (!_elements.AnimationView)
        return;
    const std::string& name =
        _starsCount == 0 ? _elements.DefaultAnimation : _elements.Datas[static_cast<std::size_t>(_starsCount - 1)].Loop;
    PlayArtAnimation(*_elements.AnimationView, name, true);
}

engine::Task<> UIChestClaim::PlayRewardAnimationAsync(int count)
{
    _starsCount = count;
    if (engine::RectTransform* star = _elements.Star.Get()) {
        star->SetAnchoredPosition({0, 0});
        star->GetGameObject().SetActive(true);
        // Named: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
        engine::TweenAwaiter landed = engine::DOMove(*star, GetTransform().Position(), StarFlightDuration).AwaitCompletion();
        co_await landed;
    }
    if (_elements.AudioSource)
        _elements.AudioSource->Play();
    // The reference is read again because the flight suspended the coroutine in between.
    if (_elements.Star)
        _elements.Star->GetGameObject().SetActive(false);
    // A count outside the steps has no animation to play (the content check keeps chapters within them).
    if (_starsCount >= 1 && _starsCount <= static_cast<int>(_elements.Datas.size()))
        co_await PlayArtAnimationOnceAsync(_elements.AnimationView,
                                           _elements.Datas[static_cast<std::size_t>(_starsCount - 1)].Reward);
    // Must come before PlayIdleAnimation, which with seven steps resets the count from 7 to 0.
    if (_starsCount == ChestStars && _elements.Chest)
        _elements.Chest->SHow();
    PlayIdleAnimation();
}

} // namespace civic::game
