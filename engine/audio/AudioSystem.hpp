#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioMixer.hpp"

#include <future>
#include <memory>
#include <vector>

namespace civic::engine {

class Application;
class AudioClip;

/// The host's sound: one mixer for the whole run (its levels outlive scene loads, as a mixer asset's
/// would) and the device it plays through. The device opens on the first sound played, from the
/// platform; when none opens, one log line says why and the run goes on silently on the null device.
/// With the null device the voices advance in unscaled frame time, so a one-shot still ends after
/// its length and a looping voice keeps its place.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Application& app);
    ~AudioSystem() override;

    static void Install(Application& app);

    AudioMixer& Mixer() { return _mixer; }
    const AudioMixer& Mixer() const { return _mixer; }

    /// Clips longer than this render on a worker thread (the music), so that starting them never
    /// stalls a frame; shorter ones render at once.
    static constexpr double BackgroundRenderSeconds = 1.0;

    /// Opens the device if that has not happened yet, then starts `clip`. When a real device will
    /// read it, a short clip is rendered here on the main thread, and a long one on a worker while
    /// its voice waits silent. 0 for no clip.
    AudioMixer::VoiceId Play(std::shared_ptr<const AudioClip> clip, AudioGroup group, float volume, bool loop);
    /// Opens the device now if that has not happened yet.
    AudioDevice& Device();
    /// Whether a real (not null) device is open.
    bool HasSoundDevice() const { return _device && !_device->IsNull(); }

    void PostLateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    Application& _app;
    double _pendingFrames = 0;
    bool _paused = false;
    // The device goes first: it must stop reading the mixer before the mixer dies.
    AudioMixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    /// Renders still running; the system waits for them when it goes.
    std::vector<std::future<void>> _renders;
};

} // namespace civic::engine
