#pragma once

#include "engine/animation/SkeletonData.hpp"
#include "game/stations/StationAnimationType.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace civic::engine {
class Application;
}

namespace civic::game {

struct ContentDatabase;

/// The animation data of the gameplay scene's animated objects, with the animation and skin names the
/// game plays: slot buildings ("station_1_idle" … "station_3_work", each type with its own picture),
/// the car ("right", "left", "front", "back", one skin per fraction's car-skin name showing that
/// fraction's vehicle), clouds ("IDLE", "disapear") and every fraction's problem marker ("idle",
/// "index_up", "index_down"), the cash explosion and the task reward burst ("animation"). Pictures are the art's names; durations and procedural looks are our
/// own stand-ins for animated art.
class GameplaySceneArt {
public:
    /// The station panel's burst of coins on an upgrade ("animation").
    static constexpr std::string_view CashExplosionSkeleton = "cash_explosion";
    /// The burst of gems over a claimed task's reward ("animation").
    static constexpr std::string_view TaskRewardSkeleton = "task_reward";
    /// The full-screen banner of a bought area ("unlocked" once, "idle").
    static constexpr std::string_view AreaUnlockedBannerSkeleton = "area_unlocked_banner";

    /// The animation data of a slot building of `type`: "slot_1" to "slot_3", any other value as
    /// the third, like the animation names.
    static std::string SlotBuildingSkeleton(StationAnimationType type);

    /// Registers each skeleton under `SkeletonResourcePath(name)` unless one is registered under that
    /// name already, so building the scene again adds nothing.
    static void Register(engine::Application& app, const ContentDatabase& content);

    // Helpers for the layouts that bring animation data of their own.
    /// A clip of `duration` seconds with a procedural look.
    static engine::AnimationClip Clip(std::string name, float duration, engine::AnimationLook look, float amplitude,
                                      float cycles = 1);
    /// Registers `data` under its name unless a skeleton is registered under that name already.
    static void RegisterOnce(engine::Application& app, std::shared_ptr<engine::SkeletonData> data);
    /// The skeleton registered under `name`, or null.
    static std::shared_ptr<const engine::SkeletonData> Find(engine::Application& app, std::string_view name);
};

} // namespace civic::game
