#include "engine/audio/AudioSource.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>

namespace civic::engine {

AudioSystem* AudioSource::System() const { return App().GetSystem<AudioSystem>(); }

void AudioSource::SetVolume(float volume)
{
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (auto* system = System()) {
        system->Mixer().SetVoiceVolume(_voice, EffectiveVolume(1));
        for (const auto& shot : _oneShots)
            system->Mixer().SetVoiceVolume(shot.Voice, EffectiveVolume(shot.Scale));
    }
}

void AudioSource::SetMute(bool mute)
{
    _mute = mute;
    SetVolume(_volume);
}

void AudioSource::Play()
{
    if (IsActiveAndEnabled())
        StartClip();
}

void AudioSource::StartClip()
{
    auto* system = System();
    if (!system)
        return;
    system->Mixer().Stop(_voice);
    _voice = 0;
    if (_clip)
        _voice = system->Play(_clip, _group, EffectiveVolume(1), _loop);
}

void AudioSource::Stop()
{
    if (auto* system = System()) {
        system->Mixer().Stop(_voice);
        for (const auto& shot : _oneShots)
            system->Mixer().Stop(shot.Voice);
    }
    _voice = 0;
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const
{
    auto* system = System();
    return system && _voice != 0 && system->Mixer().IsPlaying(_voice);
}

double AudioSource::Time() const
{
    auto* system = System();
    return system ? system->Mixer().VoiceTime(_voice) : 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    auto* system = System();
    if (!system || !clip || !IsActiveAndEnabled())
        return;
    PruneOneShots();
    const float scale = std::max(volumeScale, 0.0f);
    if (const auto voice = system->Play(std::move(clip), _group, EffectiveVolume(scale), false))
        _oneShots.push_back({voice, scale});
}

int AudioSource::PlayingOneShots() const
{
    auto* system = System();
    if (!system)
        return 0;
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [&](const OneShot& s) { return system->Mixer().IsPlaying(s.Voice); }));
}

void AudioSource::PruneOneShots()
{
    auto* system = System();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !system || !system->Mixer().IsPlaying(s.Voice); });
}

void AudioSource::OnEnable()
{
    // The enable notice may arrive before the object reads as active.
    if (_playOnAwake)
        StartClip();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace civic::engine
