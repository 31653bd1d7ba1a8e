#pragma once

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioMixer.hpp"

namespace civic::engine {

/// The output of a run with no sound: headless runs, and windows on machines where no sound
/// device opens.
class NullAudioDevice final : public AudioDevice {
public:
    bool IsNull() const override { return true; }
    int SampleRate() const override { return AudioMixer::DefaultOutputRate; }
    std::string Name() const override { return "null"; }
    void SetPaused(bool) override {}
};

} // namespace civic::engine
