/*
 * Keeps the star count and turns it into chest animations. Setup goes straight to the idle for a
 * count, while PlayRewardAnimationAsync runs star flight, sound, reward and chest event in that
 * order before the same idle. Both store the count as given and PlayIdleAnimation clamps it, so a
 * full count is still there for the reward and the event.
 */
#include "game/widgets/UIChestClaim.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {

void UIChestClaim::ClampStars()
{
    // With seven entries, 6 stays and 7 becomes 0, so the full chest falls back to the default
    // idle.
    if (_starsCount >= static_cast<int>(_elements.Datas.size()))
        _starsCount = 0;
}

void UIChestClaim::PlayIdleAnimation()
{
    ClampStars();
    auto* view = _elements.AnimationView.Get();
    if (!view)
        return;
    // Clamping has kept the index below the size; zero and negative counts take the default
    // animation.
    const std::string& idle =
        _starsCount > 0 ? _elements.Datas[static_cast<std::size_t>(_starsCount - 1)].Loop : _elements.DefaultAnimation;
    PlayArtAnimation(*view, idle, true);
}

void UIChestClaim::Setup(int stars)
{
    _starsCount = stars;
    PlayIdleAnimation();
}

engine::Task<> UIChestClaim::PlayRewardAnimationAsync(int count)
{
    _starsCount = count;
    if (auto* star = _elements.Star.Get()) {
        // An earlier flight left the star at the widget, so it goes back to its anchor before it
        // is shown.
        star->SetAnchoredPosition({});
        star->GetGameObject().SetActive(true);
        engine::Tween flight = engine::DOMove(*star, GetTransform().Position(), StarFlightDuration);
        engine::TweenAwaiter landed = flight.AwaitCompletion();
        co_await landed;
    }
    if (auto* sound = _elements.AudioSource.Get())
        sound->Play();
    if (auto* star = _elements.Star.Get())
        star->GetGameObject().SetActive(false);
    auto* view = _elements.AnimationView.Get();
    if (view && _starsCount >= 1 && _starsCount <= static_cast<int>(_elements.Datas.size())) {
        const engine::TrackEntry* entry = view->AnimationState().SetAnimation(
            0, _elements.Datas[static_cast<std::size_t>(_starsCount - 1)].Reward, false);
        engine::Ref<engine::SkeletonAnimation> art(view);
        engine::WaitAwaiter played = engine::Until([art, entry] {
            auto* alive = art.Get();
            const engine::TrackEntry* current = alive ? alive->AnimationState().GetCurrent(0) : nullptr;
            // The wait ends when the animation did not start, the art is gone, another entry has
            // taken the track or this one has completed.
            return !entry || !alive || current != entry || current->IsComplete();
        });
        co_await played;
    }
    if (_starsCount == ChestStars)
        _whenChestOpens.Invoke();
    PlayIdleAnimation();
}

} // namespace civic::game
