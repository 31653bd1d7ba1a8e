#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class RectTransform;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

class UIClaimItem;

/// The two flights that carry found objects from the map into the UI, shared by the event's header
/// and the crate board, each with its own pool of flying icons and its own points.
///
/// Claim: the first free icon starts where the world point shows on screen, shrinks to 0.7 over
/// 0.2 s and back to 1 over 0.13 s, then follows a Catmull-Rom curve over 1 s through a control point
/// bent by `ClaimOffset` (its x sign away from the target) to the target; it hides on arrival and
/// the target's scale is punched by (1.1, 1.1, 1) for 0.2 s.
///
/// Magnet: one free icon per position (the nearest to the magnet pivot first), while the magnet art
/// plays once; icon i waits 0.9 + 0.1·i s, shrinks and grows back, gathers at the pivot over 0.4 s
/// (in-flash), and at 2 s all fly to the target over 1 s (out-flash); at 3 s the target is punched.
///
/// Both finish at once without a free icon or a root. Their tasks stay safe to await when the icons
/// or the target die first (the tweens die with them and the flight ends).
class ClaimFlights {
public:
    static constexpr float ShrinkScale = 0.7f;
    static constexpr float ShrinkDuration = 0.2f;
    static constexpr float GrowDuration = 0.13f;
    static constexpr float PathDuration = 1.0f;
    static constexpr int PathResolution = 10;
    static constexpr float PunchDuration = 0.2f;
    static constexpr engine::Vec3 Punch{1.1f, 1.1f, 1.0f};
    static constexpr float MagnetFirstStart = 0.9f;
    static constexpr float MagnetStagger = 0.1f;
    static constexpr float MagnetGatherDelay = 0.3f;
    static constexpr float MagnetGatherDuration = 0.4f;
    static constexpr float MagnetLeaveAt = 2.0f;
    static constexpr float MagnetLeaveDuration = 1.0f;
    static constexpr float MagnetPunchAt = 3.0f;

    /// Where a flight runs: the rectangle its coordinates are relative to, its pool of icons.
    struct Stage {
        engine::Ref<engine::RectTransform> Root;
        std::vector<engine::Ref<UIClaimItem>> Items;
        /// Bends the claim path (x away from the target, y and z as given).
        engine::Vec3 ClaimOffset{};
        /// The magnet's art, shown while a magnet flight runs, and the animation it plays once.
        engine::Ref<engine::SkeletonAnimation> MagnetAnimationView;
        std::string MagnetAnimation;
        /// Where the magnet's icons gather.
        engine::Ref<engine::RectTransform> MagnetPivot;
    };

    /// The claim flight of one icon from `worldPosition` to `target`. The icon is taken and placed
    /// before this returns, so claims made in one frame take different icons.
    static engine::Task<> PlayClaimAnimationAsync(const Stage& stage, engine::Vec3 worldPosition, std::string icon,
                                                  engine::Ref<engine::RectTransform> target);
    /// The magnet flight of one icon per position to `target`.
    static engine::Task<> PlayMagnetAnimationAsync(const Stage& stage, std::vector<engine::Vec3> positions,
                                                   std::string icon, engine::Ref<engine::RectTransform> target);

    /// Where `worldPosition` shows on screen, in the local units of `root` (the origin when there is
    /// no main camera, as in a headless run).
    static engine::Vec3 WorldToRootLocal(const engine::RectTransform& root, engine::Vec3 worldPosition);
};

} // namespace civic::game
