#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"

namespace civic::engine {
class Transform;
} // namespace civic::engine

namespace civic::game {

/// Turns its object about its own z axis in steps of one degree, RotationSpeed steps per second of
/// real time, so that it keeps turning while the game is paused by the time scale.
class UIRotateImageUnscaledTime : public engine::Component {
public:
    static constexpr float DefaultRotationSpeed = 1;
    static constexpr float StepDegrees = 1;

    float RotationSpeed() const { return _rotationSpeed; }
    /// Scene data; read at each step. Above 0.
    void SetRotationSpeed(float stepsPerSecond) { _rotationSpeed = stepsPerSecond; }

protected:
    void Awake() override;

private:
    engine::Task<> RotateForever();

    float _rotationSpeed = DefaultRotationSpeed;
};

} // namespace civic::game
