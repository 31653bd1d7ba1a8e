#include "engine/video/VideoClip.hpp"

#include <algorithm>
#include <cmath>

namespace civic::engine {
namespace {

/// How far (reference units) a sliding element travels.
constexpr float SlideDistance = 420;
constexpr float ScaleFrom = 0.6f;

float EaseOutCubic(float t)
{
    const float u = 1 - t;
    return 1 - u * u * u;
}

float EaseOutBack(float t)
{
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

float Progress(double elapsed, float duration)
{
    if (duration <= 0)
        return elapsed >= 0 ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

/// Applies `motion` at `amount` (0 = fully out, 1 = fully in) to `look`.
void Apply(const VideoMotion& motion, float amount, VideoElementLook& look)
{
    const float eased = EaseOutCubic(amount);
    const float away = (1 - eased) * SlideDistance;
    switch (motion.Type) {
    case VideoMotion::Kind::None: break;
    case VideoMotion::Kind::Fade: look.Alpha *= amount; break;
    case VideoMotion::Kind::SlideLeft:
        look.Offset.x += away;
        look.Alpha *= amount;
        break;
    case VideoMotion::Kind::SlideRight:
        look.Offset.x -= away;
        look.Alpha *= amount;
        break;
    case VideoMotion::Kind::SlideUp:
        look.Offset.y -= away;
        look.Alpha *= amount;
        break;
    case VideoMotion::Kind::SlideDown:
        look.Offset.y += away;
        look.Alpha *= amount;
        break;
    case VideoMotion::Kind::Scale:
        look.Scale *= ScaleFrom + (1 - ScaleFrom) * eased;
        look.Alpha *= amount;
        break;
    case VideoMotion::Kind::Pop:
        look.Scale *= std::max(0.0f, EaseOutBack(amount));
        look.Alpha *= std::min(1.0f, amount * 2);
        break;
    }
}

} // namespace

float CardAlpha(const VideoCard& card, double time)
{
    const double into = time - card.Start;
    const double left = card.Start + card.Duration - time;
    if (into < 0 || left <= 0)
        return 0;
    return std::min(Progress(into, card.FadeIn), Progress(left, card.FadeOut));
}

VideoElementLook LookAt(const VideoCard& card, const VideoElement& element, double time)
{
    VideoElementLook look;
    const float cardAlpha = CardAlpha(card, time);
    const double shown = time - card.Start - element.Delay;
    if (cardAlpha <= 0 || shown < 0)
        return look;
    look.Alpha = cardAlpha;
    Apply(element.Enter, Progress(shown, element.Enter.Duration), look);
    Apply(element.Exit, Progress(card.Start + card.Duration - time, element.Exit.Duration), look);
    look.Offset.x += element.Drift.x * static_cast<float>(shown);
    look.Offset.y += element.Drift.y * static_cast<float>(shown);
    look.Visible = look.Alpha > 0.001f && look.Scale > 0.001f;
    return look;
}

} // namespace civic::engine
