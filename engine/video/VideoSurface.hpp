#pragma once

#include "engine/Ref.hpp"
#include "engine/ui/Graphic.hpp"

namespace civic::engine {

class VideoPlayer;
struct VideoClip;

/// The UI element that shows a video player's picture: the clip's frame at the player's time,
/// fitted into the element's rectangle (the frame's 9:16 shape kept and centred; the clip's
/// background fills the rest). Opaque and a hit target, so nothing under it can be seen or
/// tapped while it shows. Without a clip it is a black rectangle.
class VideoSurface : public Graphic {
public:
    VideoPlayer* Player() const { return _player.Get(); }
    void SetPlayer(Ref<VideoPlayer> player) { _player = std::move(player); }

    void Draw(Renderer& renderer, const GraphicDrawArgs& args) const override;

    /// Draws `clip` at `time` into `pixels` (output pixels), everything's alpha times `alpha`.
    static void DrawFrame(Renderer& renderer, const VideoClip& clip, double time, const Rect& pixels, float alpha);

private:
    Ref<VideoPlayer> _player;
};

} // namespace civic::engine
