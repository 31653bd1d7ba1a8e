#pragma once

#include "engine/audio/SoundDescription.hpp"

#include <vector>

namespace civic::engine {

/// Turns sound descriptions into mono samples. Rendering is deterministic: the same description
/// at the same rate gives the same samples on every run and machine (noise comes from a fixed
/// per-note sequence, never from the run's random generator).
class AudioSynth {
public:
    /// The rate every clip is rendered at.
    static constexpr int ClipSampleRate = 48000;

    /// Seconds the description lasts (its Length, or until the last release ends).
    static double LengthOf(const SoundDescription& description);
    /// Samples in -1..1 (each tone's gain times the description's gain; the sum is limited).
    static std::vector<float> Render(const SoundDescription& description, int sampleRate = ClipSampleRate);
};

} // namespace civic::engine
