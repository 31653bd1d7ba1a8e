#include "engine/video/VideoSurface.hpp"

#include "engine/Renderer.hpp"
#include "engine/video/VideoClip.hpp"
#include "engine/video/VideoPlayer.hpp"

#include <algorithm>

namespace civic::engine {
namespace {

Color WithAlpha(Color color, float alpha)
{
    color.a *= alpha;
    return color;
}

} // namespace

void VideoSurface::Draw(Renderer& renderer, const GraphicDrawArgs& args) const
{
    const VideoPlayer* player = _player.Get();
    if (!player || !player->Clip()) {
        renderer.FillRect(args.Pixels, WithAlpha(Color::Hex(0x000000), args.Tint.a));
        return;
    }
    DrawFrame(renderer, *player->Clip(), player->Time(), args.Pixels, args.Tint.a);
}

void VideoSurface::DrawFrame(Renderer& renderer, const VideoClip& clip, double time, const Rect& pixels, float alpha)
{
    renderer.FillRect(pixels, WithAlpha(clip.Background, alpha));
    const Vec2 frame = VideoClip::FrameSize;
    const float scale = std::min(pixels.width / frame.x, pixels.height / frame.y);
    if (scale <= 0)
        return;
    const Vec2 centre{pixels.x + pixels.width / 2, pixels.y + pixels.height / 2};
    const Rect framePixels{centre.x - frame.x * scale / 2, centre.y - frame.y * scale / 2, frame.x * scale,
                           frame.y * scale};

    for (const auto& card : clip.Cards) {
        const float cardAlpha = CardAlpha(card, time);
        if (cardAlpha <= 0)
            continue;
        // The card's colour covers the whole surface, not just the frame, so no band shows.
        renderer.FillRect(pixels, WithAlpha(card.Background, cardAlpha * alpha));
        for (const auto& element : card.Elements) {
            const VideoElementLook look = LookAt(card, element, time);
            if (!look.Visible)
                continue;
            const Vec2 size{element.Size.x * look.Scale * scale, element.Size.y * look.Scale * scale};
            // Frame units have y up; output pixels run down.
            const Vec2 at{framePixels.x + (frame.x / 2 + element.Position.x + look.Offset.x) * scale,
                          framePixels.y + (frame.y / 2 - element.Position.y - look.Offset.y) * scale};
            const Rect box{at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
            const Color tint = WithAlpha(element.Tint, look.Alpha * alpha);
            switch (element.Type) {
            case VideoElement::Kind::Box: renderer.FillRect(box, tint); break;
            case VideoElement::Kind::Sprite: renderer.DrawImage(element.Sprite, box, tint, FillSpec{}, 0); break;
            case VideoElement::Kind::Text: {
                TextStyle style;
                style.Size = element.FontSize * look.Scale * scale;
                style.Tint = tint;
                style.Bold = element.Bold;
                style.Wrap = true;
                renderer.DrawText(element.Text, box, style);
                break;
            }
            }
        }
    }
}

} // namespace civic::engine
