#include "game/city/UnlockAreaUI.hpp"

#include "engine/animation/SkeletonAnimation.hpp"
#include "game/widgets/SkeletonArt.hpp"
#include "kit/CanvasGroupUtilities.hpp"

namespace civic::game {
namespace {

/// The track the banner's art keeps for overlays; cleared whenever the banner starts or ends.
constexpr int OverlayTrack = 1;

} // namespace

void UnlockAreaUI::Awake()
{
    if (auto* group = _canvasGroup.Get())
        group->HideGroup();
    if (auto* animation = _animation.Get()) {
        animation->AnimationState().ClearTrack(OverlayTrack);
        animation->AnimationState().Complete().Add({this, &UnlockAreaUI::OnComplete});
    }
}

void UnlockAreaUI::OnDestroy()
{
    if (auto* animation = _animation.Get())
        animation->AnimationState().Complete().Remove({this, &UnlockAreaUI::OnComplete});
}

float UnlockAreaUI::PlayAnimation(float duration)
{
    if (auto* group = _canvasGroup.Get()) {
        // The fade outlives a frame; the banner may be gone by its end.
        engine::Ref<UnlockAreaUI> self(this);
        group->ShowGroup(duration, [self] {
            if (auto* banner = self.Get())
                banner->PlayUnlocked();
        });
    } else {
        PlayUnlocked();
    }
    auto* animation = _animation.Get();
    return animation ? ArtAnimationLength(*animation, AnimationName, 0) : 0;
}

void UnlockAreaUI::PlayUnlocked()
{
    if (auto* animation = _animation.Get())
        PlayArtAnimation(*animation, AnimationName, false);
}

void UnlockAreaUI::OnComplete(engine::TrackEntry& /*entry*/)
{
    if (auto* animation = _animation.Get())
        animation->AnimationState().ClearTrack(OverlayTrack);
    if (auto* group = _canvasGroup.Get())
        group->HideGroup(HideDuration);
}

} // namespace civic::game
