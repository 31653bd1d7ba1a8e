#pragma once

#include "engine/audio/SoundDescription.hpp"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace civic::engine {

/// A mono sound made from a description. Its samples are rendered on first use and kept; until then
/// the clip knows its length only, which is all a run without a sound device needs (tests and the
/// simulator never pay for rendering). Rendering is guarded, so the first use may come from any
/// thread; the audio system renders a clip on the main thread before it hands it to a device.
class AudioClip {
public:
    explicit AudioClip(SoundDescription description, int sampleRate = 48000);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _description.Name; }
    const SoundDescription& Description() const { return _description; }
    int Frequency() const { return _sampleRate; }
    std::size_t SampleCount() const { return _sampleCount; }
    /// Seconds.
    double Length() const;
    /// Renders the samples now if that has not happened yet.
    void Prepare() const;
    bool IsPrepared() const;
    /// SampleCount samples in -1..1; renders on the first call.
    const std::vector<float>& Samples() const;

private:
    SoundDescription _description;
    int _sampleRate;
    std::size_t _sampleCount;
    mutable std::once_flag _rendered;
    mutable std::vector<float> _samples;
    mutable bool _prepared = false;
    mutable std::mutex _preparedLock;
};

} // namespace civic::engine
