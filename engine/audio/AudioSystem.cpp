#include "engine/audio/AudioSystem.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/audio/AudioClip.hpp"

#include <cmath>

namespace civic::engine {

AudioSystem::AudioSystem(Application& app) : _app(app) {}

AudioSystem::~AudioSystem() { _device.reset(); }

void AudioSystem::Install(Application& app) { app.AddSystem<AudioSystem>(app); }

AudioDevice& AudioSystem::Device()
{
    if (!_device) {
        std::string error;
        _device = _app.Display().OpenAudioDevice(_mixer, &error);
        if (!_device) {
            Log::Warning("[Audio] No sound device could be opened (" + (error.empty() ? std::string("unknown reason") : error)
                         + "); the game plays without sound");
            _device = std::make_unique<NullAudioDevice>();
        }
        _mixer.SetOutputRate(_device->SampleRate());
        _device->SetPaused(_paused);
    }
    return *_device;
}

AudioMixer::VoiceId AudioSystem::Play(std::shared_ptr<const AudioClip> clip, AudioGroup group, float volume, bool loop)
{
    if (!clip)
        return 0;
    if (!Device().IsNull())
        clip->Prepare();
    return _mixer.Play(std::move(clip), group, volume, loop);
}

void AudioSystem::PostLateUpdate()
{
    if (_device && _device->IsNull() && !_paused) {
        _pendingFrames += static_cast<double>(_app.FrameTime().UnscaledDeltaTime()) * _mixer.OutputRate();
        const double whole = std::floor(_pendingFrames);
        _pendingFrames -= whole;
        _mixer.Advance(static_cast<int>(whole));
    }
    _mixer.CollectFinished();
}

void AudioSystem::OnApplicationPause(bool paused)
{
    _paused = paused;
    if (_device)
        _device->SetPaused(paused);
}

} // namespace civic::engine
