#pragma once

#include "game/stations/StationAnimationType.hpp"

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
};

} // namespace civic::game
