#pragma once

#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/audio/AudioMixer.hpp"

#include <memory>
#include <vector>

namespace civic::engine {

struct VideoClip;

/// Plays a scripted film (a VideoClip) in unscaled time, as a film runs at its own pace whatever
/// the game's time scale: the time advances each frame while playing, and on reaching the clip's
/// length the player stops and raises LoopPointReached. What the film shows is drawn by a
/// VideoSurface that reads this player. The clip's sound track is the player's audio track 0 and
/// plays through the mixer's video group unless that track is muted.
class VideoPlayer : public Component {
public:
    const std::shared_ptr<const VideoClip>& Clip() const { return _clip; }
    /// Stops whatever plays.
    void SetClip(std::shared_ptr<const VideoClip> clip);

    /// Plays the clip from its beginning; nothing without a clip.
    void Play();
    /// Stops and rewinds; raises nothing.
    void Stop();
    bool IsPlaying() const { return _playing; }
    /// Seconds into the clip.
    double Time() const { return _time; }
    /// The clip's length in seconds (0 without a clip).
    double Length() const;

    /// 1 when the clip has a sound track, else 0.
    int AudioTrackCount() const;
    bool GetDirectAudioMute(int track) const;
    /// Takes effect at once on a sound track that is playing.
    void SetDirectAudioMute(int track, bool mute);
    /// The sound track is sounding now.
    bool IsAudioPlaying() const;

    /// Raised with this player when the clip reaches its end.
    Action<VideoPlayer&>& LoopPointReached() { return _loopPointReached; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopSound();
    float TrackVolume() const;

    std::shared_ptr<const VideoClip> _clip;
    bool _playing = false;
    double _time = 0;
    std::vector<bool> _mutedTracks;
    AudioMixer::VoiceId _voice = 0;
    Action<VideoPlayer&> _loopPointReached;
};

} // namespace civic::engine
