#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string_view>

namespace civic::engine {
class SkeletonAnimation;
class TrackEntry;
} // namespace civic::engine

namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

/// The full-screen "area unlocked" banner. It waits hidden; PlayAnimation fades it in and plays its
/// art's "unlocked" animation once, and when that animation completes the banner fades out again.
///
/// Both references are scene data, set before the component wakes (it hides its group and starts
/// listening to the art at creation).
class UnlockAreaUI : public engine::Component {
public:
    static constexpr std::string_view AnimationName = "unlocked";
    static constexpr std::string_view IdleAnimationName = "idle";
    static constexpr float HideDuration = 0.25f;

    // Scene data.
    kit::CanvasGroupUtilities* CanvasGroup() const { return _canvasGroup.Get(); }
    void SetCanvasGroup(engine::Ref<kit::CanvasGroupUtilities> group) { _canvasGroup = std::move(group); }
    engine::SkeletonAnimation* Animation() const { return _animation.Get(); }
    void SetAnimation(engine::Ref<engine::SkeletonAnimation> animation) { _animation = std::move(animation); }

    /// Shows the banner with a fade of `duration` seconds and plays "unlocked" once when the fade
    /// has finished. Returns the length in seconds of "unlocked" (0 when the art has none), so the
    /// caller can wait for the banner.
    float PlayAnimation(float duration);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnComplete(engine::TrackEntry& entry);
    void PlayUnlocked();

    engine::Ref<kit::CanvasGroupUtilities> _canvasGroup;
    engine::Ref<engine::SkeletonAnimation> _animation;
};

} // namespace civic::game
