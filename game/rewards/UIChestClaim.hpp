#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class AudioSource;
class RectTransform;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

class Chest;

/// The chest-claim widget of the scene-upgrade panel: a chest that fills one step per unlocked
/// element of the chapter. Each new star flies into it and plays that step's reward animation; at the
/// seventh star the chest pop-up opens (Chest::SHow), and the widget goes back to its empty idle.
class UIChestClaim : public engine::Component {
public:
    /// The stars at which the chest opens.
    static constexpr int ChestStars = 7;
    static constexpr float StarFlightDuration = 0.5f;

    /// Entry k − 1 of the list belongs to the k-th star.
    struct AnimData {
        /// Played once when the star arrives.
        std::string Reward;
        /// Looped while that many stars are held.
        std::string Loop;
    };

    struct Elements {
        engine::Ref<engine::SkeletonAnimation> AnimationView;
        /// Idle with no star.
        std::string DefaultAnimation;
        std::vector<AnimData> Datas;
        /// The flying star, put at its anchored position zero when it starts.
        engine::Ref<engine::RectTransform> Star;
        engine::Ref<game::Chest> Chest;
        /// Plays when a star lands; optional.
        engine::Ref<engine::AudioSource> AudioSource;
    };

    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }

    int StarsCount() const { return _starsCount; }
    void Setup(int stars);
    /// Loops the idle of the current step (the empty idle at 0), after ClampStars.
    void PlayIdleAnimation();
    /// A count at or past the number of steps counts as none (the chest has been opened).
    void ClampStars();
    /// The `count`-th star flies in and its step plays; the seventh opens the chest.
    engine::Task<> PlayRewardAnimationAsync(int count);

private:
    Elements _elements;
    int _starsCount = 0;
};

} // namespace civic::game
