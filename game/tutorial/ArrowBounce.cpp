/*
 * Runs the bob as one coroutine that awaits a task per leg: Bounce fixes the two ends once and
 * MoveTo travels between them, reading the arrow's position afresh each frame.
 */
#include "game/tutorial/ArrowBounce.hpp"

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

#include <cmath>

namespace civic::game {
namespace {

// Leaves z out: MoveTo writes 0 there, so an end with another z would never be reached.
bool Within(engine::Vec3 position, engine::Vec3 end)
{
    return std::abs(position.x - end.x) <= ArrowBounce::ArrivalDistance
        && std::abs(position.y - end.y) <= ArrowBounce::ArrivalDistance;
}

} // namespace

engine::Transform* ArrowBounce::Target() const
{
    if (auto* target = _transform.Get())
        return target;
    return &const_cast<ArrowBounce*>(this)->GetTransform();
}

void ArrowBounce::OnEnable()
{
    // Stopped first, so that two loops never pull at the same arrow.
    StopCoroutine(_bounce);
    _bounce = StartCoroutine(Bounce());
}

void ArrowBounce::OnDisable()
{
    StopCoroutine(_bounce);
    _bounce = {};
}

engine::Task<> ArrowBounce::Bounce()
{
    const engine::Vec3 start = Target()->Position();
    const engine::Vec3 top = start + engine::Vec3{0, 1, 0} * _bounceHeight;
    for (;;) {
        engine::Task<> up = MoveTo(top);
        co_await up;
        engine::Task<> down = MoveTo(start);
        co_await down;
    }
}

engine::Task<> ArrowBounce::MoveTo(engine::Vec3 end)
{
    bool waited = false;
    for (;;) {
        engine::Transform* arrow = Target();
        const engine::Vec3 position = arrow->Position();
        if (Within(position, end))
            break;
        const engine::Vec2 toEnd{end.x - position.x, end.y - position.y};
        const float distance = std::sqrt(toEnd.x * toEnd.x + toEnd.y * toEnd.y);
        const float step = _bounceSpeed * engine::Time::DeltaTime();
        // With 10 units left and a step of 0.02 the share is 0.002. A step as long as the distance
        // or longer gives 1, which lands on the end without overshooting.
        const float share = distance > step && distance > 0 ? step / distance : 1.0f;
        arrow->SetPosition({position.x + toEnd.x * share, position.y + toEnd.y * share, 0});
        waited = true;
        co_await engine::NextFrame();
    }
    // A leg that had nothing to travel still gives the frame back.
    if (!waited)
        co_await engine::NextFrame();
}

} // namespace civic::game
