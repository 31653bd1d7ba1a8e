/*
 * Wraps skeletal animation calls so that widgets need not deal with absent clips and skins
 * themselves. Lengths come from the art's data, skin changes go through a catch block, and both
 * play functions use track 0, so an animation started by one replaces what the other was playing.
 */
#include "game/widgets/SkeletonArt.hpp"

#include "engine/Log.hpp"
#include "engine/animation/SkeletonAnimation.hpp"

#include <exception>
#include <memory>
#include <string>

namespace civic::game {

float ArtAnimationLength(const engine::SkeletonAnimation& art, std::string_view name, float fallback)
{
    const engine::SkeletonData* data = art.Data();
    // Art without data and data without the clip both end in the fallback.
    const engine::AnimationClip* clip = data ? data->FindAnimation(name) : nullptr;
    return clip ? clip->Duration : fallback;
}

void SetArtSkin(engine::SkeletonAnimation& art, std::string_view skin, const engine::Object* context)
{
    try {
        art.Skeleton().SetSkin(skin);
    } catch (const std::exception& error) {
        engine::Log::Error("Error setting [" + std::string(skin) + "] skin with error: " + error.what(), context);
    }
}

void PlayArtAnimation(engine::SkeletonAnimation& art, std::string_view name, bool loop)
{
    art.AnimationState().SetAnimation(0, name, loop);
}

engine::Task<> PlayArtAnimationOnceAsync(engine::Ref<engine::SkeletonAnimation> art, std::string name)
{
    if (!art || !art->AnimationState().SetAnimation(0, name, false))
        co_return;
    // A named awaiter: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
    engine::WaitAwaiter done = engine::Until([art, name] {
        const engine::TrackEntry* current = art ? art->AnimationState().GetCurrent(0) : nullptr;
        // Names are compared, not entries, so restarting the same animation keeps this waiting
        // until the new run completes.
        return !current || current->AnimationName() != name || current->IsComplete();
    });
    co_await done;
}

} // namespace civic::game
