#pragma once

#include "engine/Math.hpp"
#include "game/rewards/Chest.hpp"

#include <string>
#include <vector>

namespace civic::game {

/// The design data of the scene-upgrade book, as chapters.json gives it: the chapters with their
/// pictures and priced elements, what the first unlocks of a chapter pay, and the chest of the
/// seventh star. The scene builds the panel from it.
struct SceneUpgradeBook {
    enum class RewardName { Money = 0, Gem = 1 };

    struct Reward {
        RewardName Name = RewardName::Money;
        /// The picture that rises when it is paid.
        std::string Icon;
        int Count = 0;
    };

    struct Element {
        std::string Id;
        std::string Picture;
        /// From the centre of the chapter's picture, in reference units, +y up.
        engine::Vec2 Position;
        engine::Vec2 Size;
        /// In stars.
        int Price = 0;
    };

    struct Chapter {
        std::string Id;
        std::string Title;
        /// Several lines.
        std::string Description;
        /// The picture the elements fill in.
        std::string Picture;
        std::vector<Element> Elements;
    };

    engine::Vec2 PictureSize{900, 900};
    /// The steps of the chest-claim widget: no chapter may have more elements.
    int ChestClaimSteps = 7;
    std::vector<Chapter> Chapters;
    /// Entry k for the chapter's (k + 1)-th unlock; the last one is never paid.
    std::vector<Reward> Rewards;
    std::vector<Chest::RewardData> ChestRewards;
};

} // namespace civic::game
