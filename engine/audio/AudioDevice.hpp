#pragma once

#include <string>

namespace civic::engine {

/// A sound output the audio system's mixer plays through. A real device pulls mixed sound from the
/// mixer on its own thread for as long as it lives; a null device plays nothing, and the audio
/// system then moves the mixer's voices on in frame time itself.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool IsNull() const = 0;
    /// Output frames per second.
    virtual int SampleRate() const = 0;
    /// What the log calls it ("null", "pulseaudio", …).
    virtual std::string Name() const = 0;
    /// A paused device asks the mixer for nothing (the application is in the background).
    virtual void SetPaused(bool paused) = 0;
};

} // namespace civic::engine
