/*
 * Plays the item's art and icon reveals, and passes presses on to the Clicked listeners. Shake and
 * open share PlayOnceThenIdle, whose coroutine watches track 0 to bring the idle loop back. Both
 * reveals prepare the icon with ShowIcon, then run a sequence linked to the image that deactivates
 * it when killed; the returned task awaits that sequence.
 */
#include "game/cashfortrash/UITrashCashItem.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {
namespace {

// The tween is taken by value, so the coroutine frame keeps its own handle after the caller's
// local sequence is gone.
engine::Task<> AwaitTween(engine::Tween tween)
{
    engine::TweenAwaiter done = tween.AwaitCompletion();
    co_await done;
}

} // namespace

void UITrashCashItem::OnCLick() { _clicked.Invoke(*this); }

void UITrashCashItem::PlayIdle()
{
    if (auto* view = _elements.AnimationView.Get())
        PlayArtAnimation(*view, _elements.IdleAnimation, true);
}

void UITrashCashItem::PlayShake() { PlayOnceThenIdle(_elements.ShakeAnimation); }

void UITrashCashItem::PlayOpen() { PlayOnceThenIdle(_elements.OpenAnimation); }

void UITrashCashItem::PlayOnceThenIdle(const std::string& animation)
{
    auto* view = _elements.AnimationView.Get();
    if (!view)
        return;
    // Played without looping, so that the entry can complete and the coroutine can tell when to go
    // back to idle.
    const engine::TrackEntry* entry = view->AnimationState().SetAnimation(0, animation, false);
    if (entry && GetGameObject().ActiveInHierarchy())
        StartCoroutine(ReturnToIdleAsync(view, entry));
}

engine::Task<> UITrashCashItem::ReturnToIdleAsync(engine::Ref<engine::SkeletonAnimation> view, const void* entry)
{
    // Only the entry's identity is compared: it may be gone once something else plays.
    bool replaced = false;
    // The predicate writes to replaced by reference, which works because the local lives in this
    // coroutine's frame while it is suspended.
    engine::WaitAwaiter ended = engine::Until([view, entry, &replaced] {
        auto* art = view.Get();
        if (!art)
            return replaced = true;
        const engine::TrackEntry* current = art->AnimationState().GetCurrent(0);
        if (current != entry)
            return replaced = current != nullptr;
        return current->IsComplete();
    });
    co_await ended;
    if (!replaced)
        PlayIdle();
}

engine::Image* UITrashCashItem::ShowIcon(std::string icon)
{
    auto* image = _elements.RewardImage.Get();
    if (!image)
        return nullptr;
    // Tweens left from an earlier reveal would go on writing alpha and position over the values
    // reset below.
    engine::Tweens::Kill(*image);
    engine::Tweens::Kill(image->GetTransform());
    image->SetColor(engine::Color::White().WithAlpha(0));
    image->GetTransform().SetLocalPosition({});
    image->SetSprite(std::move(icon));
    image->SetNativeSize();
    image->GetGameObject().SetActive(true);
    return image;
}

// Not a coroutine itself: the icon is set up during the call, and just the waiting is left to the
// task. The icon fades in from 0.4 to 0.7 s, stays, and fades out from 1.0 to 1.2 s.
engine::Task<> UITrashCashItem::PreviewAsync(std::string icon)
{
    engine::Image* image = ShowIcon(std::move(icon));
    if (!image)
        return AwaitTween({});
    engine::Sequence reveal = engine::Tweens::CreateSequence();
    reveal.Insert(IconFadeInAt, engine::DOFade(*image, 1, IconFadeInDuration));
    reveal.Insert(IconLeaveAt, engine::DOFade(*image, 0, IconFadeOutDuration).SetEase(engine::Ease::InFlash));
    reveal.SetLink(*image);
    engine::Ref<engine::Image> shown(image);
    reveal.OnKill([shown] {
        if (auto* done = shown.Get())
            done->GetGameObject().SetActive(false);
    });
    return AwaitTween(reveal);
}

engine::Task<> UITrashCashItem::RewardAsync(std::string icon, engine::Ref<engine::Transform> point)
{
    engine::Image* image = ShowIcon(std::move(icon));
    if (!image)
        return AwaitTween({});
    engine::Sequence reveal = engine::Tweens::CreateSequence();
    reveal.Insert(IconFadeInAt, engine::DOFade(*image, 1, IconFadeInDuration));
    // The target's position is read once here, so the flight from 1.0 to 1.5 s does not follow a
    // point that moves later.
    if (auto* target = point.Get())
        reveal.Insert(IconLeaveAt, engine::DOMove(image->GetTransform(), target->Position(), IconFlightDuration));
    else
        reveal.AppendInterval(IconFlightDuration);
    reveal.SetLink(*image);
    engine::Ref<engine::Image> shown(image);
    reveal.OnKill([shown] {
        if (auto* done = shown.Get())
            done->GetGameObject().SetActive(false);
    });
    return AwaitTween(reveal);
}

} // namespace civic::game
