#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

namespace civic::engine {
class Transform;
}

namespace civic::game {

/// Makes an arrow bob endlessly while this component is enabled: from where the arrow stands when
/// the bob begins up by BounceHeight (world units) and back, travelling at BounceSpeed world units
/// per second of game time. Each leg moves the arrow's (x, y) toward its end every frame, puts it at
/// z = 0 and ends once the arrow is within ArrivalDistance of the end on both axes (tested before
/// each step); every leg takes at least one frame, so a bounce lower than that distance still
/// yields to the frame loop instead of turning forever inside one frame.
///
/// Disabling stops the bob where the arrow stands; enabling again starts a new one from there.
class ArrowBounce : public engine::Component {
public:
    static constexpr float DefaultBounceHeight = 10;
    static constexpr float DefaultBounceSpeed = 1;
    static constexpr float ArrivalDistance = 0.1f;

    // Scene data.
    /// The arrow to move; this object's own transform when none is set.
    engine::Transform* Target() const;
    void SetTarget(engine::Ref<engine::Transform> target) { _transform = std::move(target); }
    float BounceHeight() const { return _bounceHeight; }
    void SetBounceHeight(float height) { _bounceHeight = height; }
    float BounceSpeed() const { return _bounceSpeed; }
    void SetBounceSpeed(float speed) { _bounceSpeed = speed; }

    bool IsBouncing() const { return static_cast<bool>(_bounce); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> Bounce();
    engine::Task<> MoveTo(engine::Vec3 end);

    engine::Ref<engine::Transform> _transform;
    float _bounceHeight = DefaultBounceHeight;
    float _bounceSpeed = DefaultBounceSpeed;
    engine::Coroutine _bounce;
};

} // namespace civic::game
