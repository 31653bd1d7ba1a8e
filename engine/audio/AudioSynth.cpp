#include "engine/audio/AudioSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace civic::engine {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
/// Cap on a description's length, so a typo in content cannot ask for gigabytes of samples.
constexpr double MaxSeconds = 120;

/// Level of the envelope `t` seconds into a tone held for `held` seconds.
float EnvelopeAt(const Envelope& e, double t, double held)
{
    const auto attack = static_cast<double>(std::max(e.Attack, 0.0f));
    const auto decay = static_cast<double>(std::max(e.Decay, 0.0f));
    const auto sustain = static_cast<double>(std::clamp(e.Sustain, 0.0f, 1.0f));
    const auto release = static_cast<double>(std::max(e.Release, 0.0f));
    auto levelBeforeRelease = [&](double at) {
        if (at < attack)
            return attack > 0 ? at / attack : 1.0;
        if (at < attack + decay)
            return decay > 0 ? 1.0 - (1.0 - sustain) * (at - attack) / decay : sustain;
        return sustain;
    };
    if (t < held)
        return static_cast<float>(levelBeforeRelease(t));
    if (release <= 0 || t >= held + release)
        return 0;
    return static_cast<float>(levelBeforeRelease(held) * (1.0 - (t - held) / release));
}

/// A small fixed generator: noise must sound the same on every run.
class NoiseSequence {
public:
    explicit NoiseSequence(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    float Next()
    {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

float WaveAt(Waveform wave, double phase, NoiseSequence& noise)
{
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Waveform::Sine: return static_cast<float>(std::sin(TwoPi * cycle));
    case Waveform::Square: return cycle < 0.5 ? 0.8f : -0.8f;
    case Waveform::Triangle: return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
    case Waveform::Saw: return static_cast<float>(2 * cycle - 1) * 0.8f;
    case Waveform::Noise: return noise.Next();
    }
    return 0;
}

} // namespace

double AudioSynth::LengthOf(const SoundDescription& description)
{
    if (description.Length > 0)
        return std::min(description.Length, MaxSeconds);
    double end = 0;
    for (const auto& note : description.Notes)
        end = std::max(end, note.Start + note.Duration + static_cast<double>(std::max(note.Shape.Release, 0.0f)));
    return std::min(end, MaxSeconds);
}

std::vector<float> AudioSynth::Render(const SoundDescription& description, int sampleRate)
{
    const int rate = std::max(sampleRate, 1);
    const double length = LengthOf(description);
    const auto count = static_cast<std::size_t>(std::ceil(length * rate));
    std::vector<float> samples(count, 0.0f);
    if (count == 0)
        return samples;

    std::uint32_t seed = 1;
    for (const auto& note : description.Notes) {
        NoiseSequence noise(seed++);
        const double held = std::max(note.Duration, 0.0);
        const double sounding = held + static_cast<double>(std::max(note.Shape.Release, 0.0f));
        const auto first = static_cast<std::int64_t>(std::llround(note.Start * rate));
        const auto frames = static_cast<std::int64_t>(std::ceil(sounding * rate));
        const double from = note.Frequency;
        const double to = note.EndFrequency > 0 ? note.EndFrequency : note.Frequency;
        const float gain = note.Gain * description.Gain;
        double phase = 0;
        for (std::int64_t i = 0; i < frames; ++i) {
            std::int64_t at = first + i;
            if (at >= static_cast<std::int64_t>(count)) {
                if (!description.WrapTail)
                    break;
                at %= static_cast<std::int64_t>(count);
            }
            if (at < 0)
                continue;
            const double t = static_cast<double>(i) / rate;
            const double slide = held > 0 ? std::min(t / held, 1.0) : 1.0;
            const double frequency = from + (to - from) * slide;
            samples[static_cast<std::size_t>(at)] += WaveAt(note.Wave, phase, noise) * EnvelopeAt(note.Shape, t, held) * gain;
            phase += frequency / rate;
        }
    }
    // Overlapping tones may sum past full scale; a soft knee keeps the peaks from cracking.
    for (float& s : samples)
        s = std::abs(s) <= 0.8f ? s : std::copysign(0.8f + 0.2f * std::tanh((std::abs(s) - 0.8f) / 0.2f), s);
    return samples;
}

} // namespace civic::engine
