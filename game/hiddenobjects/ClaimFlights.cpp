/*
 * Turns a stage and a world point into tween sequences and wraps them in awaitable tasks. Both
 * entry points claim their icons from the stage's pool, work out the coordinates in the local
 * space of `Root`, show the icons and only then return a task that waits for the sequence. The
 * icons go back out of sight in the sequence's kill callback, so the clean-up does not depend on
 * the flight reaching its end. Callbacks hold `Ref` copies and check them, since an icon or a
 * target may be destroyed while the sequence runs.
 */
#include "game/hiddenobjects/ClaimFlights.hpp"

#include "engine/GameObject.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/hiddenobjects/UIClaimItem.hpp"
#include "game/widgets/SkeletonArt.hpp"

#include <algorithm>

namespace civic::game {
namespace {

// A coroutine that returns at once, for callers that must hand back an awaitable task although
// there is nothing to play.
engine::Task<> Finished() { co_return; }

engine::Task<> AwaitFlight(engine::Sequence flight)
{
    // A named local: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
    engine::TweenAwaiter done = flight.AwaitCompletion();
    co_await done;
}

// The target's world position in the local space of `root`, flattened to z 0 so that flights stay
// in the plane of the root.
engine::Vec3 LocalOf(const engine::RectTransform& root, const engine::RectTransform& target)
{
    target.SyncChain();
    engine::Vec3 local = root.InverseTransformPoint(target.Position());
    local.z = 0;
    return local;
}

/// Stops what plays on the target at its end (a punch left half-way would shift its resting scale)
/// and punches it.
void PunchTarget(const engine::Ref<engine::RectTransform>& target)
{
    if (auto* rect = target.Get()) {
        engine::Tweens::Kill(*rect, true);
        engine::DOPunchScale(*rect, ClaimFlights::Punch, ClaimFlights::PunchDuration, 10, 1);
    }
}

} // namespace

// Goes from world to screen through the main camera, then from screen to the rectangle's plane. A
// disabled camera or a screen point that cannot be converted gives the origin as well, so callers
// cannot tell a failure from a real hit at the origin.
engine::Vec3 ClaimFlights::WorldToRootLocal(const engine::RectTransform& root, engine::Vec3 worldPosition)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !camera->IsActiveAndEnabled())
        return {};
    const engine::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    engine::Vec2 local{};
    root.SyncChain();
    if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(root, screen.XY(), local))
        return {};
    return {local.x, local.y, 0};
}

// A plain function, not a coroutine: `stage` is read only during the call, so the reference need
// not outlive it. The waiting happens in AwaitFlight, which owns its sequence by value.
engine::Task<> ClaimFlights::PlayClaimAnimationAsync(const Stage& stage, engine::Vec3 worldPosition, std::string icon,
                                                     engine::Ref<engine::RectTransform> target)
{
    engine::RectTransform* root = stage.Root.Get();
    UIClaimItem* item = nullptr;
    for (const auto& candidate : stage.Items)
        if (candidate && candidate->HasFree()) {
            item = candidate.Get();
            break;
        }
    if (!root || !item || !item->RectTransform())
        return Finished();

    const engine::Vec3 start = WorldToRootLocal(*root, worldPosition);
    const engine::Vec3 end = target ? LocalOf(*root, *target) : engine::Vec3{};
    // With a ClaimOffset.x of 30, a start at x 100 and an end at x -50 put the control point at x
    // 130; a start at -100 with the same end puts it at -130. Equal x values take the negative
    // side.
    const engine::Vec3 control = start + engine::Vec3{start.x > end.x ? stage.ClaimOffset.x : -stage.ClaimOffset.x,
                                                      stage.ClaimOffset.y, stage.ClaimOffset.z};
    engine::RectTransform& rect = *item->RectTransform();
    // Old tweens on the icon go before its position and scale are written, or they could overwrite
    // the new start values.
    engine::Tweens::Kill(rect);
    rect.SetLocalPosition(start);
    rect.SetLocalScale({1, 1, 1});
    item->Show(std::move(icon));

    engine::Sequence flight = engine::Tweens::CreateSequence();
    flight.Append(engine::DOScale(rect, ShrinkScale, ShrinkDuration));
    flight.Append(engine::DOScale(rect, 1.0f, GrowDuration));
    // Appended steps run one after another, so the path begins at 0.2 + 0.13 = 0.33 s and lands at
    // 1.33 s. Only `control` and `end` are listed because the icon already stands at the start.
    flight.Append(engine::DOLocalPath(rect, {control, end}, PathDuration, PathResolution));
    flight.SetLink(rect);
    engine::Ref<UIClaimItem> flying(item);
    flight.OnComplete([target] { PunchTarget(target); });
    // Hiding belongs to the kill and the punch to the completion: a flight cut short still clears
    // its icon but does not punch the target.
    flight.OnKill([flying] {
        if (auto* done = flying.Get())
            done->Hide();
    });
    return AwaitFlight(flight);
}

engine::Task<> ClaimFlights::PlayMagnetAnimationAsync(const Stage& stage, std::vector<engine::Vec3> positions,
                                                      std::string icon, engine::Ref<engine::RectTransform> target)
{
    engine::RectTransform* root = stage.Root.Get();
    // Takes usable icons in pool order, at most one per position. With three positions and two
    // free icons the third position gets no icon, and the flight still runs.
    std::vector<UIClaimItem*> items;
    for (const auto& candidate : stage.Items)
        if (candidate && candidate->HasFree() && candidate->RectTransform() && items.size() < positions.size())
            items.push_back(candidate.Get());
    if (!root || items.empty())
        return Finished();

    const engine::Vec3 pivot = stage.MagnetPivot ? LocalOf(*root, *stage.MagnetPivot) : engine::Vec3{};
    // Distances use the places where the icons lie now, so the sort must come before the loop
    // below moves them. Ties keep pool order. Afterwards icon i belongs to positions[i].
    std::stable_sort(items.begin(), items.end(), [&](UIClaimItem* a, UIClaimItem* b) {
        return engine::Vec3::Distance(a->RectTransform()->LocalPosition(), pivot)
               < engine::Vec3::Distance(b->RectTransform()->LocalPosition(), pivot);
    });
    const engine::Vec3 end = target ? LocalOf(*root, *target) : engine::Vec3{};

    engine::Ref<engine::SkeletonAnimation> view = stage.MagnetAnimationView;
    if (auto* magnet = view.Get()) {
        magnet->GetGameObject().SetActive(true);
        PlayArtAnimation(*magnet, stage.MagnetAnimation, false);
    }

    engine::Sequence flight = engine::Tweens::CreateSequence();
    std::vector<engine::Ref<UIClaimItem>> flying;
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::RectTransform& rect = *items[i]->RectTransform();
        engine::Tweens::Kill(rect);
        rect.SetLocalPosition(WorldToRootLocal(*root, positions[i]));
        rect.SetLocalScale({1, 1, 1});
        items[i]->Show(icon);
        flying.emplace_back(items[i]);
        // Icon 2 starts at 0.9 + 0.2 = 1.1 s and gathers from 1.4 to 1.8 s. Icon 4 gathers from
        // 1.6 to 2.0 s, ending just as the common departure begins, so these timings leave room
        // for five icons; check this sum when changing one of them.
        const float t = MagnetFirstStart + MagnetStagger * static_cast<float>(i);
        flight.Insert(t, engine::DOScale(rect, ShrinkScale, ShrinkDuration));
        flight.Insert(t + 0.1f, engine::DOScale(rect, 1.0f, GrowDuration));
        flight.Insert(t + MagnetGatherDelay,
                      engine::DOLocalMove(rect, pivot, MagnetGatherDuration).SetEase(engine::Ease::InFlash));
        flight.Insert(MagnetLeaveAt, engine::DOLocalMove(rect, end, MagnetLeaveDuration).SetEase(engine::Ease::OutFlash));
    }
    // Placed where the departure ends, 2.0 + 1.0 s; MagnetPunchAt has to follow when either of
    // those constants changes.
    flight.InsertCallback(MagnetPunchAt, [target] { PunchTarget(target); });
    // One sequence moves several icons, so it is tied to the root they share and not to a single
    // icon as in the claim flight.
    flight.SetLink(*root);
    flight.OnKill([flying, view] {
        for (const auto& item : flying)
            if (auto* done = item.Get())
                done->Hide();
        if (auto* magnet = view.Get())
            magnet->GetGameObject().SetActive(false);
    });
    return AwaitFlight(flight);
}

} // namespace civic::game
