/*
 * Looks up the loaded sounds and films by id with a linear scan in stored order, giving the shared
 * clip, or null when no entry matches.
 */
#include "game/content/MediaContent.hpp"

namespace civic::game {

std::shared_ptr<const engine::AudioClip> MediaContent::FindSound(const std::string& id) const
{
    for (const auto& sound : Sounds)
        if (sound.Id == id)
            return sound.Clip;
    return nullptr;
}

std::shared_ptr<const engine::VideoClip> MediaContent::FindVideo(const std::string& id) const
{
    for (const auto& video : Videos)
        if (video.Id == id)
            return video.Clip;
    return nullptr;
}

} // namespace civic::game
