#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class AudioSource;
class RectTransform;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

/// The chest that collects stars on the scene-upgrade panel: a star flies into it, the fill step
/// of the stars held plays its reward once and then loops its idle; the last step opens the chest
/// (whoever shows the chest listens to WhenChestOpens) and the widget goes back to its empty idle.
class UIChestClaim : public engine::Component {
public:
    /// Seconds the star takes to fly into the widget.
    static constexpr float StarFlightDuration = 0.5f;
    /// The star that opens the chest.
    static constexpr int ChestStars = 7;

    /// The animations of fill step k (entry k − 1).
    struct AnimData {
        std::string Reward;
        std::string Loop;
    };

    struct Elements {
        engine::Ref<engine::SkeletonAnimation> AnimationView;
        /// The idle with no star.
        std::string DefaultAnimation;
        std::vector<AnimData> Datas;
        /// The flying star.
        engine::Ref<engine::RectTransform> Star;
        /// Plays as a star lands.
        engine::Ref<engine::AudioSource> AudioSource;
    };

    // Scene data, set before the widget is used.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }

    int StarsCount() const { return _starsCount; }
    /// Raised when the seventh star lands (not awaited).
    engine::Action<>& WhenChestOpens() { return _whenChestOpens; }

    void Setup(int stars);
    void PlayIdleAnimation();
    /// A count as high as the fill steps goes back to 0.
    void ClampStars();
    /// Flies a star in, plays step `count`'s reward, opens the chest at the seventh; completes when
    /// the reward animation has played.
    engine::Task<> PlayRewardAnimationAsync(int count);

private:
    Elements _elements;
    int _starsCount = 0;
    engine::Action<> _whenChestOpens;
};

} // namespace civic::game
