#pragma once

#include "engine/audio/AudioDevice.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace civic::engine {

class AudioMixer;

/// A sound card through SDL's audio: 48 kHz float stereo (SDL converts to what the card takes),
/// filled by the mixer from SDL's audio thread. Holds SDL's audio subsystem open while it lives.
class SdlAudioDevice final : public AudioDevice {
public:
    /// Null with the reason in `error` when SDL has no audio driver or the device will not open.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsNull() const override { return false; }
    int SampleRate() const override { return _rate; }
    std::string Name() const override { return _driver; }
    void SetPaused(bool paused) override;

private:
    explicit SdlAudioDevice(AudioMixer& mixer) : _mixer(mixer) {}
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    AudioMixer& _mixer;
    std::uint32_t _device = 0;
    int _rate = 0;
    std::string _driver;
};

} // namespace civic::engine
