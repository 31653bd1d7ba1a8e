/*
 * Runs one endless coroutine from Awake that waits 1 / RotationSpeed real seconds and then adds a
 * degree to local z: a speed of 4 waits 0.25 s.
 */
#include "game/widgets/UIRotateImageUnscaledTime.hpp"

#include "engine/Transform.hpp"

namespace civic::game {

void UIRotateImageUnscaledTime::Awake() { StartCoroutine(RotateForever()); }

engine::Task<> UIRotateImageUnscaledTime::RotateForever()
{
    for (;;) {
        co_await engine::RealSeconds(1.0 / static_cast<double>(_rotationSpeed));
        engine::Transform& transform = GetTransform();
        engine::Vec3 euler = transform.LocalEulerAngles();
        euler.z += StepDegrees;
        transform.SetLocalEulerAngles(euler);
    }
}

} // namespace civic::game
