#pragma once

#include "engine/Renderer.hpp"
#include "engine/platform/sdl/SdlDeleter.hpp"
#include "engine/platform/sdl/SvgSpriteCache.hpp"
#include "engine/platform/sdl/TextCache.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_Vertex;

namespace civic::engine {

/// Draws through an SDL renderer. A frame is drawn into an off-screen texture and copied to the
/// window on Present; that texture keeps the last presented frame for screenshots, because a
/// window's back buffer is undefined after presenting.
class SdlRenderer final : public Renderer {
public:
    /// Takes the renderer of a window; sprites are looked up in `artFolder`.
    SdlRenderer(RendererHandle renderer, std::filesystem::path artFolder);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Vec2 OutputSize() const override { return _outputSize; }
    void Clear(Color color) override;
    void FillRect(const Rect& pixels, Color color) override;
    void DrawImage(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill,
                   float rotationDegrees) override;
    void DrawImageFlipped(std::string_view sprite, const Rect& pixels, Color tint, float rotationDegrees, bool flipX,
                          bool flipY) override;
    void DrawText(std::string_view utf8, const Rect& pixels, const TextStyle& style) override;
    Vec2 MeasureText(std::string_view utf8, float size, bool bold) override;
    void SetClipRect(const std::optional<Rect>& pixels) override;
    int DrawCount() const override { return _draws; }

    /// Shows the frame drawn since Clear.
    void Present();
    /// Writes the last presented frame as PNG. Call it between frames (not between Clear and
    /// Present, when the frame texture holds a frame in progress).
    bool SaveFrame(const std::filesystem::path& file, std::string* error);
    /// Re-reads the window's size in pixels (after a resize).
    void RefreshOutputSize();
    /// Forgets every texture after SDL reported that the device lost them.
    void DeviceReset();
    /// The SDL render driver in use ("opengl", "software", ...).
    std::string DriverName() const;

private:
    bool BeginDraw();
    /// Hands the clip to SDL, which forgets it whenever the render target is bound again.
    void ApplyClip();
    bool IsVisible(const Rect& pixels, float rotationDegrees) const;
    /// Draws the part of `pixels` within the unit-square polygon `uv` (texture coordinates, y down)
    /// as a triangle fan from its first point, rotated about the rectangle's centre.
    void DrawFan(SDL_Texture* texture, const Rect& pixels, const std::vector<Vec2>& uv, Color tint,
                 float rotationDegrees);
    void DrawRadial(SDL_Texture* texture, const Rect& pixels, Color tint, const FillSpec& fill, float rotationDegrees);

    RendererHandle _renderer;
    TextureHandle _frame;
    int _frameWidth = 0;
    int _frameHeight = 0;
    bool _frameBound = false;
    bool _framePresented = false;
    Vec2 _outputSize;
    int _draws = 0;
    std::optional<Rect> _clip;
    SvgSpriteCache _sprites;
    TextCache _text;
    std::vector<Vec2> _polygon;       ///< reused by fills
    std::vector<SDL_Vertex> _vertices; ///< reused by fills
};

} // namespace civic::engine
