/*
 * Keeps a crate's two state flags and its looping or one-shot animation in step, and turns taps
 * into the clicked event. Each setter writes both flags, so locked and passed are never both set,
 * and a current crate has neither.
 */
#include "game/crates/Crate.hpp"

#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "game/input/CanvasRaycaster.hpp"
#include "game/widgets/SkeletonArt.hpp"

namespace civic::game {

void Crate::Play(std::string_view animation, bool loop)
{
    if (auto* skeleton = _skeleton.Get())
        PlayArtAnimation(*skeleton, animation, loop);
}

void Crate::SetLocked()
{
    _locked = true;
    _passed = false;
    Play(LockAnimation, false);
}

void Crate::SetPassed()
{
    _passed = true;
    _locked = false;
    Play(OffAnimation, false);
}

void Crate::SetCurrent()
{
    _passed = false;
    _locked = false;
    Play(OnAnimation, true);
}

void Crate::OnPointerClick(engine::PointerEventData& eventData)
{
    if (_passed || _locked)
        return;
    if (CanvasRaycaster::HasInstance() && CanvasRaycaster::Instance()->IsPointerOverUI({eventData.Position(), 0}))
        return;
    // The tap animation plays once with the looping "on" queued behind it on the same track.
    // Listeners are called even without a skeleton.
    if (auto* skeleton = _skeleton.Get()) {
        skeleton->AnimationState().SetAnimation(0, ClickAnimation, false);
        skeleton->AnimationState().AddAnimation(0, OnAnimation, true);
    }
    _clicked.Invoke(*this);
}

} // namespace civic::game
