#include "engine/DrawList.hpp"

#include <utility>

namespace civic::engine {
namespace {

bool Same(const Rect& a, const Rect& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.width, b.width) && SameBits(a.height, b.height);
}

bool Same(const Color& a, const Color& b)
{
    return SameBits(a.r, b.r) && SameBits(a.g, b.g) && SameBits(a.b, b.b) && SameBits(a.a, b.a);
}

bool Same(const FillSpec& a, const FillSpec& b)
{
    return a.Method == b.Method && SameBits(a.Amount, b.Amount) && a.Origin == b.Origin && a.Clockwise == b.Clockwise;
}

bool Same(const TextStyle& a, const TextStyle& b)
{
    return SameBits(a.Size, b.Size) && Same(a.Tint, b.Tint) && a.Horizontal == b.Horizontal
           && a.Vertical == b.Vertical && a.Bold == b.Bold && a.Wrap == b.Wrap;
}

} // namespace

bool DrawCommand::operator==(const DrawCommand& other) const
{
    return What == other.What && FlipX == other.FlipX && FlipY == other.FlipY && Clipped == other.Clipped
           && Same(Pixels, other.Pixels) && Same(Tint, other.Tint) && Same(Fill, other.Fill)
           && SameBits(Rotation, other.Rotation) && Same(Style, other.Style) && TextAt == other.TextAt
           && TextLength == other.TextLength;
}

void DrawList::Begin(Color color)
{
    _begun = true;
    _clear = color;
    _commands.clear();
    _strings.clear();
}

DrawCommand& DrawList::Add(DrawCommand::Kind kind, std::string_view text)
{
    DrawCommand& command = _commands.emplace_back();
    command.What = kind;
    command.TextAt = static_cast<std::uint32_t>(_strings.size());
    command.TextLength = static_cast<std::uint32_t>(text.size());
    _strings.append(text);
    return command;
}

void DrawList::Fill(const Rect& pixels, Color color)
{
    DrawCommand& command = Add(DrawCommand::Kind::Fill, {});
    command.Pixels = pixels;
    command.Tint = color;
}

void DrawList::Image(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill, float rotation)
{
    DrawCommand& command = Add(DrawCommand::Kind::Image, sprite);
    command.Pixels = pixels;
    command.Tint = tint;
    command.Fill = fill;
    command.Rotation = rotation;
}

void DrawList::FlippedImage(std::string_view sprite, const Rect& pixels, Color tint, float rotation, bool flipX,
                            bool flipY)
{
    DrawCommand& command = Add(DrawCommand::Kind::FlippedImage, sprite);
    command.Pixels = pixels;
    command.Tint = tint;
    command.Rotation = rotation;
    command.FlipX = flipX;
    command.FlipY = flipY;
}

void DrawList::Text(std::string_view utf8, const Rect& pixels, const TextStyle& style)
{
    DrawCommand& command = Add(DrawCommand::Kind::Text, utf8);
    command.Pixels = pixels;
    command.Style = style;
}

void DrawList::Clip(const std::optional<Rect>& pixels)
{
    DrawCommand& command = Add(DrawCommand::Kind::Clip, {});
    command.Clipped = pixels.has_value();
    if (pixels)
        command.Pixels = *pixels;
}

bool DrawList::SameAs(const DrawList& other) const
{
    return _begun && other._begun && Same(_clear, other._clear) && _commands == other._commands
           && _strings == other._strings;
}

void DrawList::Swap(DrawList& other) noexcept
{
    std::swap(_begun, other._begun);
    std::swap(_clear, other._clear);
    _commands.swap(other._commands);
    _strings.swap(other._strings);
}

void DrawList::Forget()
{
    _begun = false;
    _commands.clear();
    _strings.clear();
}

} // namespace civic::engine
