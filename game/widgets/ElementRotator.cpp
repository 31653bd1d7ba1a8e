#include "game/widgets/ElementRotator.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace civic::game {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr double Pi = 3.14159265358979323846;
constexpr double ToRadians = Pi / 180.0;
constexpr double ToDegrees = 180.0 / Pi;

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                out[r][c] += a[r][k] * b[k][c];
    return out;
}

/// The rotation of Euler angles applied z first, then x, then y: Ry · Rx · Rz.
Matrix FromEuler(engine::Vec3 euler)
{
    const double x = euler.x * ToRadians;
    const double y = euler.y * ToRadians;
    const double z = euler.z * ToRadians;
    const Matrix rx{{{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}}};
    const Matrix ry{{{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}}};
    const Matrix rz{{{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
    return Multiply(ry, Multiply(rx, rz));
}

double Wrap(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    // fmod of a value a hair below 0 can land on 360 itself.
    return wrapped >= 360.0 ? 0.0 : wrapped;
}

engine::Vec3 ToEuler(const Matrix& m)
{
    const double sinX = std::clamp(-m[1][2], -1.0, 1.0);
    const double x = std::asin(sinX);
    double y = 0;
    double z = 0;
    if (std::abs(sinX) < 1 - 1e-9) {
        y = std::atan2(m[0][2], m[2][2]);
        z = std::atan2(m[1][0], m[1][1]);
    } else {
        // Looking straight up or down only the sum (or difference) of y and z is defined; z takes 0.
        y = sinX > 0 ? std::atan2(m[0][1], m[0][0]) : std::atan2(-m[0][1], m[0][0]);
    }
    return {static_cast<float>(Wrap(x * ToDegrees)), static_cast<float>(Wrap(y * ToDegrees)),
            static_cast<float>(Wrap(z * ToDegrees))};
}

} // namespace

engine::Vec3 ElementRotator::ComposeEuler(engine::Vec3 rotation, engine::Vec3 turn)
{
    return ToEuler(Multiply(FromEuler(rotation), FromEuler(turn)));
}

void ElementRotator::Update()
{
    engine::Transform& transform = GetTransform();
    const engine::Vec3 turn = _axis * engine::Time::DeltaTime();
    const engine::Vec3 current = transform.LocalEulerAngles();
    // The plane's own turn (no x or y anywhere) is a plain sum: exact, and free of the wrap.
    if (current.x == 0 && current.y == 0 && turn.x == 0 && turn.y == 0) {
        transform.SetLocalEulerAngles({0, 0, current.z + turn.z});
        return;
    }
    transform.SetLocalEulerAngles(ComposeEuler(current, turn));
}

} // namespace civic::game
