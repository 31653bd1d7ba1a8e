#include "engine/audio/AudioSystem.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/NullAudioDevice.hpp"

#include <chrono>
#include <cmath>

namespace civic::engine {

AudioSystem::AudioSystem(Application& app) : _app(app) {}

AudioSystem::~AudioSystem()
{
    _device.reset();
    // Each future waits for its render as it goes; the renders hold their clips.
    _renders.clear();
}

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
    bool waits = false;
    if (!Device().IsNull() && !clip->IsPrepared()) {
        if (clip->Length() > BackgroundRenderSeconds) {
            _renders.push_back(std::async(std::launch::async, [clip] { clip->Prepare(); }));
            waits = true;
        } else {
            clip->Prepare();
        }
    }
    return _mixer.Play(std::move(clip), group, volume, loop, waits);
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
    std::erase_if(_renders, [](const std::future<void>& render) {
        return render.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void AudioSystem::OnApplicationPause(bool paused)
{
    _paused = paused;
    if (_device)
        _device->SetPaused(paused);
}

} // namespace civic::engine
