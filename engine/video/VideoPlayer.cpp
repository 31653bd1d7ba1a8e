#include "engine/video/VideoPlayer.hpp"

#include "engine/Application.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/video/VideoClip.hpp"

namespace civic::engine {

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip)
{
    Stop();
    _clip = std::move(clip);
}

void VideoPlayer::Play()
{
    if (!_clip)
        return;
    StopSound();
    _time = 0;
    _playing = true;
    if (_clip->Soundtrack)
        if (auto* audio = App().GetSystem<AudioSystem>())
            _voice = audio->Play(_clip->Soundtrack, AudioGroup::Video, TrackVolume(), false);
}

void VideoPlayer::Stop()
{
    _playing = false;
    _time = 0;
    StopSound();
}

double VideoPlayer::Length() const { return _clip ? _clip->Length : 0.0; }

int VideoPlayer::AudioTrackCount() const { return _clip && _clip->Soundtrack ? 1 : 0; }

bool VideoPlayer::GetDirectAudioMute(int track) const
{
    return track >= 0 && static_cast<std::size_t>(track) < _mutedTracks.size() && _mutedTracks[static_cast<std::size_t>(track)];
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute)
{
    if (track < 0)
        return;
    const auto index = static_cast<std::size_t>(track);
    if (index >= _mutedTracks.size())
        _mutedTracks.resize(index + 1, false);
    _mutedTracks[index] = mute;
    if (track == 0 && _voice != 0)
        if (auto* audio = App().GetSystem<AudioSystem>())
            audio->Mixer().SetVoiceVolume(_voice, TrackVolume());
}

bool VideoPlayer::IsAudioPlaying() const
{
    auto* audio = App().GetSystem<AudioSystem>();
    return audio && _voice != 0 && audio->Mixer().IsPlaying(_voice) && TrackVolume() > 0;
}

float VideoPlayer::TrackVolume() const { return GetDirectAudioMute(0) ? 0.0f : 1.0f; }

void VideoPlayer::Update()
{
    if (!_playing)
        return;
    _time += static_cast<double>(App().FrameTime().UnscaledDeltaTime());
    if (_time < Length())
        return;
    _time = Length();
    _playing = false;
    StopSound();
    _loopPointReached.Invoke(*this);
}

void VideoPlayer::StopSound()
{
    if (_voice != 0)
        if (auto* audio = App().GetSystem<AudioSystem>())
            audio->Mixer().Stop(_voice);
    _voice = 0;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { StopSound(); }

} // namespace civic::engine
