/*
 * Runs films on one video player and one render surface. PlayVideo mutes the music, sets the clip,
 * shows the surface and starts playback; the player's LoopPointReached event or a call to
 * StopVideo restores the music and hides the surface. The intro and the unlock films both go
 * through PlayVideo, so they share these steps.
 */
#include "game/media/VideoPanel.hpp"

#include "engine/GameObject.hpp"
#include "engine/video/VideoClip.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/media/AudioManager.hpp"

namespace civic::game {

void VideoPanel::Awake()
{
    ShowSurface(false);
    if (auto* player = _videoPlayer.Get()) {
        player->LoopPointReached().Add(engine::Delegate<void(engine::VideoPlayer&)>(this, &VideoPanel::OnVideoEnd));
        _listening = true;
    }
}

void VideoPanel::OnDestroy()
{
    if (auto* player = _videoPlayer.Get(); player && _listening)
        player->LoopPointReached().Remove(engine::Delegate<void(engine::VideoPlayer&)>(this, &VideoPanel::OnVideoEnd));
    _listening = false;
}

double VideoPanel::PlayIntroVideo()
{
    PlayVideo(_introVideo);
    return _introVideo ? _introVideo->Length : 0.0;
}

void VideoPanel::PlayVideo(std::shared_ptr<const engine::VideoClip> clip)
{
    auto* player = _videoPlayer.Get();
    // Checked before the music is muted: a film that never starts would never reach its end, and
    // nothing would bring the music back.
    if (!player || !clip)
        return;
    if (AudioManager::HasInstance())
        AudioManager::Instance()->TemporarilyMuteMusic();
    player->SetClip(std::move(clip));
    ShowSurface(true);
    player->Play();
}

void VideoPanel::PlayUnlockVideo(const FractionConfig* fractionConfig)
{
    if (!fractionConfig)
        return;
    // GUIDs are compared, not pointers, so another config object with the same GUID still matches.
    // The first match ends the search even if its clip is null, which PlayVideo ignores.
    for (const auto& data : _data)
        if (data.Config() && data.Config()->GUID() == fractionConfig->GUID()) {
            PlayVideo(data.Clip());
            return;
        }
}

void VideoPanel::OnVideoEnd(engine::VideoPlayer& /*player*/)
{
    RestoreMusic();
    ShowSurface(false);
}

void VideoPanel::StopVideo()
{
    // A skip does its own cleanup and does not wait for the end of the clip.
    RestoreMusic();
    if (auto* player = _videoPlayer.Get())
        player->Stop();
    ShowSurface(false);
}

void VideoPanel::MuteAudio()
{
    if (auto* player = _videoPlayer.Get())
        player->SetDirectAudioMute(0, true);
}

void VideoPanel::UnmuteAudio()
{
    if (auto* player = _videoPlayer.Get())
        player->SetDirectAudioMute(0, false);
}

bool VideoPanel::IsPlaying() const
{
    const auto* player = _videoPlayer.Get();
    return player && player->IsPlaying();
}

void VideoPanel::RestoreMusic()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->RestoreMusicVolume();
}

void VideoPanel::ShowSurface(bool show)
{
    if (auto* surface = _renderTextureObject.Get())
        surface->SetActive(show);
}

} // namespace civic::game
