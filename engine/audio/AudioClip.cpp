#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioSynth.hpp"

#include <algorithm>
#include <cmath>

namespace civic::engine {

AudioClip::AudioClip(SoundDescription description, int sampleRate)
    : _description(std::move(description)), _sampleRate(std::max(sampleRate, 1)),
      _sampleCount(static_cast<std::size_t>(std::ceil(AudioSynth::LengthOf(_description) * _sampleRate)))
{
}

double AudioClip::Length() const { return static_cast<double>(_sampleCount) / _sampleRate; }

void AudioClip::Prepare() const
{
    std::call_once(_rendered, [this] {
        _samples = AudioSynth::Render(_description, _sampleRate);
        _samples.resize(_sampleCount, 0.0f);
        std::lock_guard lock(_preparedLock);
        _prepared = true;
    });
}

bool AudioClip::IsPrepared() const
{
    std::lock_guard lock(_preparedLock);
    return _prepared;
}

const std::vector<float>& AudioClip::Samples() const
{
    Prepare();
    return _samples;
}

} // namespace civic::engine
