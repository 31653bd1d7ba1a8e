#pragma once

#include <string>
#include <vector>

namespace civic::engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay and release in seconds; sustain is the level (0..1) held between decay and release.
struct Envelope {
    float Attack = 0.005f;
    float Decay = 0.05f;
    float Sustain = 0.7f;
    float Release = 0.05f;
};

/// One tone of a synthesised sound. Its release starts when Duration has passed, so the tone
/// sounds for Duration + Release seconds.
struct SynthNote {
    double Start = 0;
    double Duration = 0.1;
    float Frequency = 440;
    /// The pitch slides from Frequency to this one over Duration; 0 keeps the pitch.
    float EndFrequency = 0;
    float Gain = 1;
    Waveform Wave = Waveform::Sine;
    Envelope Shape;
};

/// What a clip is made of: tones on a time line. Music loops: its length is fixed (whole bars),
/// and tails that ring past the end fold back onto the start so the loop point is seamless.
struct SoundDescription {
    std::string Name;
    /// Seconds; 0 lasts until the last tone's release has ended.
    double Length = 0;
    /// Fold tones that ring past Length back onto the start (a loop).
    bool WrapTail = false;
    float Gain = 1;
    std::vector<SynthNote> Notes;
};

} // namespace civic::engine
