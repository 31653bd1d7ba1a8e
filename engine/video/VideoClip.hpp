#pragma once

#include "engine/Math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace civic::engine {

class AudioClip;

/// How an element of a card comes in or goes out.
struct VideoMotion {
    enum class Kind { None, Fade, SlideLeft, SlideRight, SlideUp, SlideDown, Scale, Pop };
    Kind Type = Kind::Fade;
    /// Seconds.
    float Duration = 0.4f;
};

/// A text, a sprite or a flat box on a card, placed on the clip's 1080×1920 frame: Position is
/// the element's centre in reference units from the frame's centre, y up.
struct VideoElement {
    enum class Kind { Text, Sprite, Box };
    Kind Type = Kind::Text;
    std::string Text;
    std::string Sprite;
    Vec2 Position{};
    Vec2 Size{800, 120};
    float FontSize = 64;
    bool Bold = false;
    Color Tint = Color::White();
    /// Seconds after the card starts before the element comes in.
    float Delay = 0;
    VideoMotion Enter;
    VideoMotion Exit{VideoMotion::Kind::Fade, 0.3f};
    /// Reference units per second the element drifts while shown (a slow pan).
    Vec2 Drift{};
};

/// One title card: shown from Start for Duration seconds over its own background, which fades in
/// and out over FadeIn and FadeOut.
struct VideoCard {
    double Start = 0;
    double Duration = 2;
    Color Background = Color::Hex(0x101828);
    float FadeIn = 0.3f;
    float FadeOut = 0.3f;
    std::vector<VideoElement> Elements;
};

/// A short scripted film: cards on a time line, a background under them, and an optional sound
/// track (the player's audio track 0).
struct VideoClip {
    static constexpr Vec2 FrameSize{1080, 1920};

    std::string Name;
    /// Seconds.
    double Length = 0;
    Color Background = Color::Hex(0x0B1020);
    std::vector<VideoCard> Cards;
    std::shared_ptr<const AudioClip> Soundtrack;
};

/// How one element looks at a moment of its card: see LookAt.
struct VideoElementLook {
    bool Visible = false;
    float Alpha = 0;
    /// Reference units added to the element's position.
    Vec2 Offset{};
    float Scale = 1;
};

/// The look of `element` of `card` at `time` seconds into the clip (the card's own fades included).
VideoElementLook LookAt(const VideoCard& card, const VideoElement& element, double time);
/// The opacity of `card` at `time` (0 outside it).
float CardAlpha(const VideoCard& card, double time);

} // namespace civic::engine
