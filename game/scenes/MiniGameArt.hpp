#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace civic::engine {
class Application;
struct SkeletonData;
} // namespace civic::engine

namespace civic::game {

/// The animation data of the mini-games' animated art, with the names their components play: the
/// chest ("appear", "idle_closed", "open", "idle_opened"), the chest-claim widget (the empty idle, and
/// per step k a star's arrival and the idle of k stars, each step its own picture) and the banner of a
/// finished chapter ("appear", "idle"), the crate board's crates and the HUD's chest that fills for them. Durations and procedural looks are our stand-ins for animated
/// art; the pictures are the art's names.
class MiniGameArt {
public:
    static constexpr std::string_view ChestSkeleton = "chest";
    static constexpr std::string_view ChestClaimSkeleton = "chest_claim";
    static constexpr std::string_view ChapterDoneSkeleton = "chapter_done";
    /// A crate of the crate board ("on", "off", "lock", "click").
    static constexpr std::string_view CrateSkeleton = "crate";
    /// The HUD's chest of the crate board: the empty idle, and per step k a star's arrival and the
    /// idle of k steps.
    static constexpr std::string_view CrateChestSkeleton = "crate_chest";
    static constexpr int CrateChestSteps = 5;

    /// The chest-claim widget's idle with no star, and with k stars.
    static std::string ChestClaimIdle(int stars);
    /// The arrival of the k-th star.
    static std::string ChestClaimStar(int star);

    /// The data registered under `name`, registering all of them first if needed.
    static std::shared_ptr<const engine::SkeletonData> Get(engine::Application& app, std::string_view name);
};

} // namespace civic::game
