#include "game/hiddenobjects/UIHiddenObjectsAnimations.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {
namespace {

WorldMapCameraPinchZoom* Gestures()
{
    return WorldMapCameraPinchZoom::HasInstance() ? WorldMapCameraPinchZoom::Instance() : nullptr;
}

/// Plays `animation` once on the view's main track and waits, frame by frame, until it has ended or
/// something else has replaced it.
engine::Task<> PlayOnce(engine::Ref<engine::SkeletonAnimation> view, std::string animation)
{
    auto* art = view.Get();
    if (!art)
        co_return;
    const engine::TrackEntry* entry = art->AnimationState().SetAnimation(0, animation, false);
    if (!entry)
        co_return;
    engine::WaitAwaiter ended = engine::Until([view, entry] {
        auto* alive = view.Get();
        if (!alive)
            return true;
        const engine::TrackEntry* current = alive->AnimationState().GetCurrent(0);
        return current != entry || current->IsComplete();
    });
    co_await ended;
}

void Clear(const engine::Ref<engine::SkeletonAnimation>& view)
{
    if (auto* art = view.Get())
        art->AnimationState().ClearTrack(0);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (auto* o = object.Get())
        o->SetActive(shown);
}

} // namespace

void UIHiddenObjectsAnimations::Awake()
{
    SetShown(_elements.LosePanel, false);
    SetLoseButtonsEnabled(false);
    SetShown(_elements.WinPanel, false);
    if (auto* view = _elements.EventStartAnimationView.Get())
        view->GetGameObject().SetActive(false);
    if (auto* ads = App().GetSystem<engine::AdsService>()) {
        ads->AddAdClosedListener({this, &UIHiddenObjectsAnimations::OnAdClosed});
        _listensToAds = true;
    }
}

void UIHiddenObjectsAnimations::OnDestroy()
{
    if (_listensToAds)
        if (auto* ads = App().GetSystem<engine::AdsService>())
            ads->RemoveAdClosedListener({this, &UIHiddenObjectsAnimations::OnAdClosed});
    _listensToAds = false;
}

void UIHiddenObjectsAnimations::Update()
{
    auto* button = _elements.MoreTimeButton.Get();
    if (!button || !IsLoseVisible())
        return;
    const auto* ads = App().GetSystem<engine::AdsService>();
    const bool available = ads && ads->IsRewardedVideoAvailable();
    if (button->Interactable() != available)
        button->SetInteractable(available);
}

// --- start and win ------------------------------------------------------------------------------

void UIHiddenObjectsAnimations::PlayEventStartAnimation(HiddenObjectName kind)
{
    auto* view = _elements.EventStartAnimationView.Get();
    if (!view)
        return;
    for (const auto& data : _eventStartsDatas)
        if (data.Name == kind) {
            StartCoroutine(PlayEventStartAnimationAsync(view, data.Animation));
            return;
        }
}

engine::Task<> UIHiddenObjectsAnimations::PlayEventStartAnimationAsync(engine::Ref<engine::SkeletonAnimation> view,
                                                                       std::string animation)
{
    view->GetGameObject().SetActive(true);
    engine::Task<> played = PlayOnce(view, std::move(animation));
    co_await played;
    Clear(view);
    if (auto* art = view.Get())
        art->GetGameObject().SetActive(false);
}

void UIHiddenObjectsAnimations::PlayEventCompleted() { StartCoroutine(PlayEventCompletedAsync()); }

engine::Task<> UIHiddenObjectsAnimations::PlayEventCompletedAsync()
{
    SetShown(_elements.WinPanel, true);
    engine::Task<> played = PlayOnce(_elements.EventCompletedAnimationView, _elements.EventCompletedAnimation);
    co_await played;
    Clear(_elements.EventCompletedAnimationView);
    SetShown(_elements.WinPanel, false);
}

bool UIHiddenObjectsAnimations::IsWinVisible() const
{
    const auto* panel = _elements.WinPanel.Get();
    return panel && panel->ActiveSelf();
}

// --- lose ---------------------------------------------------------------------------------------

bool UIHiddenObjectsAnimations::IsLoseVisible() const
{
    const auto* panel = _elements.LosePanel.Get();
    return panel && panel->ActiveSelf();
}

void UIHiddenObjectsAnimations::SetLoseButtonsEnabled(bool enabled)
{
    for (const auto& button : _elements.LoseButtons)
        if (auto* b = button.Get())
            b->SetEnabled(enabled);
}

void UIHiddenObjectsAnimations::ShowLose()
{
    // A panel shown again (after a video that paid nothing) waits its full time again.
    StopCoroutine(_loseRoutine);
    StopCoroutine(_hideRoutine);
    _loseRoutine = StartCoroutine(ShowLoseAsync());
}

engine::Task<> UIHiddenObjectsAnimations::ShowLoseAsync()
{
    if (auto* gestures = Gestures())
        gestures->Deactivate();
    if (auto* group = _elements.LoseGroup.Get()) {
        engine::Tweens::Kill(*group);
        group->SetAlpha(1);
    }
    SetShown(_elements.LosePanel, true);
    engine::Task<> opened = PlayOnce(_elements.LoseAnimationView, _elements.LoseOpenAnimation);
    co_await opened;
    if (auto* art = _elements.LoseAnimationView.Get())
        PlayArtAnimation(*art, _elements.LoseIdleAnimation, true);
    SetLoseButtonsEnabled(true);
    co_await engine::Seconds(LoseChoiceSeconds);
    auto* art = _elements.LoseAnimationView.Get();
    const bool undecided = !art || art->AnimationState().GetCurrent(0) != nullptr;
    if (IsLoseVisible() && undecided)
        CloseLose();
}

void UIHiddenObjectsAnimations::HideLose()
{
    StopCoroutine(_loseRoutine);
    StopCoroutine(_hideRoutine);
    SetLoseButtonsEnabled(false);
    // The choice is made: the panel's art goes to the empty animation as it fades.
    Clear(_elements.LoseAnimationView);
    _hideRoutine = StartCoroutine(HideLoseAsync());
}

engine::Task<> UIHiddenObjectsAnimations::HideLoseAsync()
{
    if (auto* group = _elements.LoseGroup.Get()) {
        engine::Tween fade = engine::DOFade(*group, 0, LoseFadeDuration);
        engine::TweenAwaiter faded = fade.AwaitCompletion();
        co_await faded;
        if (auto* alive = _elements.LoseGroup.Get())
            alive->SetAlpha(1);
    }
    SetShown(_elements.LosePanel, false);
    if (auto* gestures = Gestures())
        gestures->Activate();
}

void UIHiddenObjectsAnimations::CloseLose()
{
    HideLose();
    if (HiddenObjectsEvent::HasInstance())
        HiddenObjectsEvent::Instance()->StopEvent();
}

void UIHiddenObjectsAnimations::OnMoreTimePressed()
{
    auto* ads = App().GetSystem<engine::AdsService>();
    if (!IsLoseVisible() || !ads || !ads->IsRewardedVideoAvailable())
        return;
    HideLose();
    _awaitingMoreTime = true;
    ads->ShowRewardedVideo(std::string(MoreTimePlacement));
}

void UIHiddenObjectsAnimations::OnAdClosed(engine::AdUnit unit, const engine::AdInfo& info)
{
    if (unit != engine::AdUnit::RewardedVideo || info.Placement != MoreTimePlacement || !_awaitingMoreTime)
        return;
    _awaitingMoreTime = false;
    // The reward comes before the closed notice; an event still timed out was not paid more time.
    if (HiddenObjectsEvent::HasInstance() && HiddenObjectsEvent::Instance()->IsTimedOut())
        ShowLose();
}

} // namespace civic::game
