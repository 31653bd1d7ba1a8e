#pragma once

#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "kit/Singleton.hpp"

#include <memory>
#include <string_view>

namespace civic::engine {
class AudioClip;
class AudioMixer;
class AudioSource;
} // namespace civic::engine

namespace civic::game {

class VideoPanel;

/// The game's music switch and its three interface sounds. The music is muted and unmuted through
/// the mixer's exposed "MusicVolume" level; the choice is saved under "IsMusicMuted" and restored
/// at creation. Films mute the music for as long as they play without touching the saved choice.
///
/// Every sound operation does nothing without a sound source, every music operation nothing
/// without a mixer.
class AudioManager : public kit::Singleton<AudioManager> {
public:
    static constexpr std::string_view MusicVolumeParam = "MusicVolume";
    static constexpr std::string_view EffectsVolumeParam = "EffectsVolume";
    /// The mixer's silence.
    static constexpr float MutedVolume = -80;
    /// A remembered level below this would restore silence, so it comes back as 0 dB instead.
    static constexpr float SilentLevel = -79;

    // Scene data.
    /// The host's mixer; it outlives every scene.
    engine::AudioMixer* MusicMixer() const { return _musicMixer; }
    void SetMusicMixer(engine::AudioMixer* mixer) { _musicMixer = mixer; }
    engine::AudioSource* AudioSource() const { return _audioSource.Get(); }
    void SetAudioSource(engine::Ref<engine::AudioSource> source) { _audioSource = std::move(source); }
    void SetButtonAudioClip(std::shared_ptr<const engine::AudioClip> clip) { _buttonAudioClip = std::move(clip); }
    void SetCoinsAudioClip(std::shared_ptr<const engine::AudioClip> clip) { _coinsAudioClip = std::move(clip); }
    void SetGemsAudioClip(std::shared_ptr<const engine::AudioClip> clip) { _gemsAudioClip = std::move(clip); }
    /// The film panel whose sound follows the music switch; may be absent. Without one handed over,
    /// the scene's panel is looked up when the music is first switched.
    game::VideoPanel* VideoPanel() const { return _videoPanel.Get(); }
    void SetVideoPanel(engine::Ref<game::VideoPanel> panel) { _videoPanel = std::move(panel); }

    /// Raised after every mute and unmute (not for the temporary mute of a film).
    engine::Action<>& StateChanged() { return _stateChanged; }
    bool IsMusicMuted() const { return _isMusicMuted; }
    /// The music level to come back to, in dB.
    float MusicVolume() const { return _musicVolume; }

    /// The level in dB of a volume from 0 (silence, −80) to 1 (0 dB), on a loudness scale.
    static float VolumeToDb(float volume);
    /// The player's music volume, 0 to 1, saved with the device's preferences. 0 mutes the music through
    /// the switch (its icon shows off); any other volume becomes the level to come back to and plays at
    /// once, switching the music on.
    void SetMusicVolume(float volume);
    /// The player's volume of the interface sounds, 0 to 1, saved with the device's preferences.
    void SetSoundVolume(float volume);

    void ToggleMusic();
    /// Remembers the level unless already muted, sets −80, saves "IsMusicMuted" as 1, mutes the
    /// video panel's sound and raises StateChanged.
    void MuteMusic();
    /// Restores the remembered level (0 dB in place of one that is silent; a saved music volume of 0
    /// becomes that level's), saves "IsMusicMuted" as 0, unmutes the video panel's sound and raises
    /// StateChanged.
    void UnmuteMusic();
    /// −80 while a film plays; saves nothing, raises nothing.
    void TemporarilyMuteMusic();
    /// Ends a temporary mute; nothing while the player has muted the music.
    void RestoreMusicVolume();

    void PlayButtonClick();
    /// The click, then the coins, on the one source.
    void PlayBuyCoins();
    void PlayGemCollect();

protected:
    /// Reads the mixer's level, applies the saved volumes and the saved choice before registering.
    void Awake() override;

private:
    void PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip);
    void SetVideoPanelMuted(bool muted);

    engine::Action<> _stateChanged;
    engine::AudioMixer* _musicMixer = nullptr;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<game::VideoPanel> _videoPanel;
    std::shared_ptr<const engine::AudioClip> _buttonAudioClip;
    std::shared_ptr<const engine::AudioClip> _coinsAudioClip;
    std::shared_ptr<const engine::AudioClip> _gemsAudioClip;
    float _musicVolume = 0;
    bool _isMusicMuted = true;
};

} // namespace civic::game
