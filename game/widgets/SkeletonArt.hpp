#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Ref.hpp"

#include <string>
#include <string_view>

namespace civic::engine {
class Object;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

// Small helpers shared by the widgets that drive skeletal button and effect art.

/// The length in seconds of the art's animation `name`, or `fallback` when the art's data has no
/// such animation.
float ArtAnimationLength(const engine::SkeletonAnimation& art, std::string_view name, float fallback);

/// Puts the art in skin `skin`. A skin the art lacks is reported as an error (with `context`) rather
/// than failing the button handler that asked for it; the art then keeps its previous skin.
void SetArtSkin(engine::SkeletonAnimation& art, std::string_view skin, const engine::Object* context);

/// Plays `name` on the art's main track (0), once or looping.
void PlayArtAnimation(engine::SkeletonAnimation& art, std::string_view name, bool loop);

/// Plays `name` once on the main track and resumes, checking every frame, when it has completed, when
/// another animation has replaced it, or when the art is gone. An animation the art lacks ends at once.
engine::Task<> PlayArtAnimationOnceAsync(engine::Ref<engine::SkeletonAnimation> art, std::string name);

} // namespace civic::game
