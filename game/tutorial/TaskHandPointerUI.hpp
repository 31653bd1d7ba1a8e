#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace civic::engine {
class RectTransform;
}

namespace civic::game {

/// A hand that bobs over the control it points at: BounceHeight local units up over
/// 1 / BounceSpeed s, back down as long, in-out-sine both ways, endlessly and in real time (it keeps
/// moving while the game's time scale is changed, for instance held at 0 by a video).
///
/// The resting position is the hand's local position when it was created and again at every Show.
/// Show while already shown stops the running bob first, which puts the hand back where it rests,
/// so showing it again never walks the hand away. Stopping (Hide, disabling) ends the bob with the
/// hand at its resting position.
class TaskHandPointerUI : public engine::Component {
public:
    static constexpr float DefaultBounceHeight = 30;
    static constexpr float DefaultBounceSpeed = 2;

    // Scene data.
    float BounceHeight() const { return _bounceHeight; }
    void SetBounceHeight(float height) { _bounceHeight = height; }
    float BounceSpeed() const { return _bounceSpeed; }
    void SetBounceSpeed(float speed) { _bounceSpeed = speed; }

    engine::Vec3 StartPosition() const { return _startPosition; }
    bool IsBouncing() const;

    /// Activates the hand and starts the bob from where it stands.
    void Show();
    /// Stops the bob and deactivates the hand.
    void Hide();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StopBounce();

    float _bounceHeight = DefaultBounceHeight;
    float _bounceSpeed = DefaultBounceSpeed;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vec3 _startPosition{};
    engine::Sequence _bounceTween;
};

} // namespace civic::game
