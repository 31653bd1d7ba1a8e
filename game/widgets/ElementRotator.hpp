#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace civic::game {

/// Turns its object about its own axes at Axis degrees per second of game time (x, y and z
/// together, as one rotation per frame).
class ElementRotator : public engine::Component {
public:
    engine::Vec3 Axis() const { return _axis; }
    /// Scene data: degrees per second about each local axis.
    void SetAxis(engine::Vec3 degreesPerSecond) { _axis = degreesPerSecond; }

    /// The Euler angles (degrees; z, then x, then y, about fixed axes) of the rotation `rotation`
    /// followed by a turn of `turn` about the axes it has reached. Angles come back in [0, 360).
    static engine::Vec3 ComposeEuler(engine::Vec3 rotation, engine::Vec3 turn);

protected:
    void Update() override;

private:
    engine::Vec3 _axis{};
};

} // namespace civic::game
