#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "game/media/VideoData.hpp"

#include <memory>
#include <vector>

namespace civic::engine {
class GameObject;
class VideoPlayer;
struct VideoClip;
} // namespace civic::engine

namespace civic::game {

class FractionConfig;

/// The in-game film player: the intro of the first launch and the short film of a fraction whose
/// first station is bought. A film shows on the render surface (hidden otherwise) and mutes the
/// music while it plays; its end, or a skip, brings the music back and hides the surface.
class VideoPanel : public engine::Component {
public:
    // Scene data.
    engine::VideoPlayer* VideoPlayer() const { return _videoPlayer.Get(); }
    /// Set before the panel wakes, so that it hears the end of every clip.
    void SetVideoPlayer(engine::Ref<engine::VideoPlayer> player) { _videoPlayer = std::move(player); }
    engine::GameObject* RenderTextureObject() const { return _renderTextureObject.Get(); }
    void SetRenderTextureObject(engine::Ref<engine::GameObject> object) { _renderTextureObject = std::move(object); }
    const std::shared_ptr<const engine::VideoClip>& IntroVideo() const { return _introVideo; }
    void SetIntroVideo(std::shared_ptr<const engine::VideoClip> clip) { _introVideo = std::move(clip); }
    const std::vector<VideoData>& Data() const { return _data; }
    void SetData(std::vector<VideoData> data) { _data = std::move(data); }

    /// Plays the intro; its length in seconds (0 without one), which the start sequence waits
    /// before the camera pan.
    double PlayIntroVideo();
    /// Nothing without a player or a clip; otherwise mutes the music for the film, shows the
    /// surface and plays.
    void PlayVideo(std::shared_ptr<const engine::VideoClip> clip);
    /// The film of the first entry for `fractionConfig` (same GUID); nothing when there is none.
    void PlayUnlockVideo(const FractionConfig* fractionConfig);
    /// The player reached the end of its clip.
    void OnVideoEnd(engine::VideoPlayer& player);
    /// Ends the film at once (the skip control).
    void StopVideo();
    /// Mute or unmute the player's sound track (track 0); the audio manager calls these.
    void MuteAudio();
    void UnmuteAudio();
    bool IsPlaying() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RestoreMusic();
    void ShowSurface(bool show);

    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::GameObject> _renderTextureObject;
    std::shared_ptr<const engine::VideoClip> _introVideo;
    std::vector<VideoData> _data;
    bool _listening = false;
};

} // namespace civic::game
