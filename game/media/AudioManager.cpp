#include "game/media/AudioManager.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/save/DevicePreferences.hpp"
#include "game/save/SaveManager.hpp"

#include <algorithm>
#include <cmath>
#include "game/media/VideoPanel.hpp"

namespace civic::game {

void AudioManager::Awake()
{
    if (_musicMixer)
        _musicVolume = _musicMixer->GetFloat(MusicVolumeParam).value_or(0.0f);
    // Full volume (the default) leaves the mixer's own levels alone.
    const float musicVolume = DevicePreferences::MusicVolume();
    if (musicVolume < 1)
        _musicVolume = VolumeToDb(musicVolume);
    if (const float soundVolume = DevicePreferences::SoundVolume(); soundVolume < 1 && _musicMixer)
        _musicMixer->SetFloat(EffectsVolumeParam, VolumeToDb(soundVolume));
    if (SaveManager::IsMusicMuted() || musicVolume <= 0)
        MuteMusic();
    else
        UnmuteMusic();
    Singleton::Awake();
}

float AudioManager::VolumeToDb(float volume)
{
    if (!(volume > 0))
        return MutedVolume;
    return std::max(MutedVolume, 20.0f * std::log10(std::min(volume, 1.0f)));
}

void AudioManager::SetMusicVolume(float volume)
{
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    DevicePreferences::SetMusicVolume(volume);
    if (volume <= 0) {
        MuteMusic();
        return;
    }
    _musicVolume = VolumeToDb(volume);
    if (_isMusicMuted)
        UnmuteMusic();
    else if (_musicMixer)
        _musicMixer->SetFloat(MusicVolumeParam, _musicVolume);
}

void AudioManager::SetSoundVolume(float volume)
{
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    DevicePreferences::SetSoundVolume(volume);
    if (_musicMixer)
        _musicMixer->SetFloat(EffectsVolumeParam, VolumeToDb(volume));
}

void AudioManager::ToggleMusic()
{
    if (_isMusicMuted)
        UnmuteMusic();
    else
        MuteMusic();
}

void AudioManager::MuteMusic()
{
    if (!_musicMixer)
        return;
    if (!_isMusicMuted)
        _musicVolume = _musicMixer->GetFloat(MusicVolumeParam).value_or(_musicVolume);
    _musicMixer->SetFloat(MusicVolumeParam, MutedVolume);
    _isMusicMuted = true;
    SetVideoPanelMuted(true);
    SaveManager::SetMusicSettings(true);
    _stateChanged.Invoke();
}

void AudioManager::UnmuteMusic()
{
    if (!_musicMixer)
        return;
    if (_musicVolume < SilentLevel)
        _musicVolume = 0;
    // The switch turned on after the volume went to 0 plays at the level from before.
    if (DevicePreferences::MusicVolume() <= 0)
        DevicePreferences::SetMusicVolume(std::pow(10.0f, _musicVolume / 20));
    _musicMixer->SetFloat(MusicVolumeParam, _musicVolume);
    _isMusicMuted = false;
    SetVideoPanelMuted(false);
    SaveManager::SetMusicSettings(false);
    _stateChanged.Invoke();
}

void AudioManager::TemporarilyMuteMusic()
{
    if (!_musicMixer)
        return;
    if (!_isMusicMuted)
        _musicVolume = _musicMixer->GetFloat(MusicVolumeParam).value_or(_musicVolume);
    _musicMixer->SetFloat(MusicVolumeParam, MutedVolume);
}

void AudioManager::RestoreMusicVolume()
{
    if (!_musicMixer || _isMusicMuted)
        return;
    if (_musicVolume < SilentLevel)
        _musicVolume = 0;
    _musicMixer->SetFloat(MusicVolumeParam, _musicVolume);
}

void AudioManager::PlayButtonClick() { PlayOnce(_buttonAudioClip); }

void AudioManager::PlayBuyCoins()
{
    PlayOnce(_buttonAudioClip);
    PlayOnce(_coinsAudioClip);
}

void AudioManager::PlayGemCollect() { PlayOnce(_gemsAudioClip); }

void AudioManager::PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip)
{
    if (auto* source = _audioSource.Get())
        source->PlayOneShot(clip);
}

void AudioManager::SetVideoPanelMuted(bool muted)
{
    // The scene hands its panel over once; a manager made before that finds it itself.
    if (!_videoPanel)
        _videoPanel = App().FindObjectOfType<game::VideoPanel>(true);
    game::VideoPanel* panel = _videoPanel.Get();
    if (!panel)
        return;
    if (muted)
        panel->MuteAudio();
    else
        panel->UnmuteAudio();
}

} // namespace civic::game
