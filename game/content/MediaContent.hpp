#pragma once

#include "game/media/VideoData.hpp"

#include <memory>
#include <string>
#include <vector>

namespace civic::engine {
class AudioClip;
struct VideoClip;
} // namespace civic::engine

namespace civic::game {

/// The sounds and films of a content folder (audio.json and videos.json). A folder without those
/// files has none: the game then runs silently and plays no films.
struct MediaContent {
    struct Sound {
        std::string Id;
        std::shared_ptr<const engine::AudioClip> Clip;
    };
    struct Video {
        std::string Id;
        std::shared_ptr<const engine::VideoClip> Clip;
    };

    /// In file order.
    std::vector<Sound> Sounds;
    /// The music of the gameplay scene; it loops.
    std::shared_ptr<const engine::AudioClip> Music;
    /// The three interface sounds.
    std::shared_ptr<const engine::AudioClip> ButtonClick;
    std::shared_ptr<const engine::AudioClip> Coins;
    std::shared_ptr<const engine::AudioClip> Gems;
    /// A station's gift box: appearing after the purchase, opening at the first touch.
    std::shared_ptr<const engine::AudioClip> BoxAppear;
    std::shared_ptr<const engine::AudioClip> BoxOpen;
    /// In file order.
    std::vector<Video> Videos;
    std::shared_ptr<const engine::VideoClip> IntroVideo;
    /// One film per fraction at most, in file order.
    std::vector<VideoData> UnlockVideos;

    std::shared_ptr<const engine::AudioClip> FindSound(const std::string& id) const;
    std::shared_ptr<const engine::VideoClip> FindVideo(const std::string& id) const;
};

} // namespace civic::game
