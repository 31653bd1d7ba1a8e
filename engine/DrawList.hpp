#pragma once

#include "engine/Math.hpp"
#include "engine/Renderer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::engine {

/// One recorded call of a frame (see DrawList).
struct DrawCommand {
    enum class Kind : std::uint8_t { Fill, Image, FlippedImage, Text, Clip };

    Kind What = Kind::Fill;
    bool FlipX = false;
    bool FlipY = false;
    bool Clipped = false; ///< Clip: a clip is set (else every later draw covers the whole output)
    Rect Pixels;          ///< the call's rectangle (Clip: the clip's)
    Color Tint;
    FillSpec Fill;
    float Rotation = 0;
    TextStyle Style;
    std::uint32_t TextAt = 0; ///< the sprite name or the text, in the list's string store
    std::uint32_t TextLength = 0;

    /// The same call with the same numbers, bit for bit.
    bool operator==(const DrawCommand& other) const;
};

/// The draw calls of one frame, kept so that a window can tell whether a frame would show
/// anything the last one did not: equal lists draw equal pictures. It stores what the calls
/// were given (strings included), in order.
class DrawList {
public:
    /// Starts a frame that begins with a clear to `color`.
    void Begin(Color color);
    void Fill(const Rect& pixels, Color color);
    void Image(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill, float rotation);
    void FlippedImage(std::string_view sprite, const Rect& pixels, Color tint, float rotation, bool flipX, bool flipY);
    void Text(std::string_view utf8, const Rect& pixels, const TextStyle& style);
    void Clip(const std::optional<Rect>& pixels);

    bool Begun() const { return _begun; }
    Color ClearColor() const { return _clear; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    /// The sprite name or text of a command of this list.
    std::string_view TextOf(const DrawCommand& command) const
    {
        return std::string_view(_strings).substr(command.TextAt, command.TextLength);
    }

    /// Both lists begun, with the same clear colour and the same calls.
    bool SameAs(const DrawList& other) const;
    void Swap(DrawList& other) noexcept;
    void Forget();

private:
    DrawCommand& Add(DrawCommand::Kind kind, std::string_view text);

    bool _begun = false;
    Color _clear;
    std::vector<DrawCommand> _commands;
    std::string _strings;
};

} // namespace civic::engine
