#pragma once

#include "engine/Component.hpp"
#include "engine/audio/AudioMixer.hpp"

#include <memory>
#include <vector>

namespace civic::engine {

class AudioClip;
class AudioSystem;

/// Plays clips through the host's mixer: one main clip (Play, optionally looping; music) and any
/// number of one-shots on top (interface sounds). Everything it plays stops when it is disabled or
/// destroyed.
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
    float Volume() const { return _volume; }
    /// Linear, 0..1; applies at once to what is playing.
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// Plays the main clip whenever the source is enabled.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    AudioGroup OutputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(AudioGroup group) { _group = group; }

    /// Restarts the main clip from its beginning (on an active, enabled source).
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// The main clip is playing.
    bool IsPlaying() const;
    /// Seconds into the main clip.
    double Time() const;
    /// Plays `clip` once over whatever plays already; nothing for a null clip or an inactive source.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    /// One-shots still sounding.
    int PlayingOneShots() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;
    void StartClip();
    float EffectiveVolume(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void PruneOneShots();

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = false;
    AudioGroup _group = AudioGroup::Effects;
    AudioMixer::VoiceId _voice = 0;
    struct OneShot {
        AudioMixer::VoiceId Voice;
        float Scale;
    };
    std::vector<OneShot> _oneShots;
};

} // namespace civic::engine
