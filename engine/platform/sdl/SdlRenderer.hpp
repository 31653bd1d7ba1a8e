#pragma once

#include "engine/DrawList.hpp"
#include "engine/Renderer.hpp"
#include "engine/platform/sdl/SdlDeleter.hpp"
#include "engine/platform/sdl/SvgSpriteCache.hpp"
#include "engine/platform/sdl/TextCache.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_Vertex;
struct SDL_FRect;

namespace civic::engine {

/// Draws through an SDL renderer. The calls of a frame are recorded and drawn on Present, and only
/// when they differ from the frame on show: a frame that would repeat the last one is neither
/// drawn nor presented (the window keeps showing it). Frames are drawn straight into the window;
/// a screenshot draws the kept calls of the frame on show again, into an off-screen texture,
/// because a window's back buffer is undefined after presenting.
///
/// Drawing a recorded frame leaves out what cannot show: draws wholly under an opaque one drawn
/// later, and a first full-output opaque fill becomes the clear. Opaque textures at full alpha are
/// copied without blending. Each of these gives the same pixels as drawing every call blended.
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

    /// Shows the frame drawn since Clear, unless it is the frame on show already.
    void Present();
    /// The window was uncovered: show the kept frame again at the next Present.
    void Reshow() { _reshow = true; }
    /// Frames drawn and presented, and frames left out as repeats of the one on show.
    long long FramesDrawn() const { return _framesDrawn; }
    long long FramesKept() const { return _framesKept; }
    /// Writes the last presented frame as PNG (it is drawn again for that).
    bool SaveFrame(const std::filesystem::path& file, std::string* error);
    /// Re-reads the window's size in pixels (after a resize).
    void RefreshOutputSize();
    /// Forgets every texture after SDL reported that the device lost them.
    void DeviceReset();
    /// The SDL render driver in use ("opengl", "software", ...).
    std::string DriverName() const;

private:
    void ExecuteClear(Color color);
    void ExecuteFill(const Rect& pixels, Color color);
    void ExecuteImage(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill,
                      float rotationDegrees);
    void ExecuteFlippedImage(std::string_view sprite, const Rect& pixels, Color tint, float rotationDegrees, bool flipX,
                             bool flipY);
    void ExecuteText(std::string_view utf8, const Rect& pixels, const TextStyle& style);
    void ExecuteClip(const std::optional<Rect>& pixels);
    /// The rendered text and where it goes, or null.
    const CachedTexture* TextTexture(std::string_view utf8, const Rect& pixels, const TextStyle& style, SDL_FRect& dst);

    /// Draws a recorded frame into the frame texture.
    void Replay(const DrawList& list);
    /// Marks the draws of `list` that a later opaque draw covers whole.
    void FindHidden(const DrawList& list);
    /// The pixels a command can touch.
    Rect Reach(const DrawCommand& command, const DrawList& list);
    /// Whether the command hides everything under `area` (set when it does).
    bool Covers(const CachedTexture* image, const DrawCommand& command, Rect& area) const;
    static void SetBlending(const CachedTexture& image, std::uint8_t alpha);
    /// Draws the frame on show into the window and presents it.
    void ShowFrame();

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
    TextureHandle _frame; ///< a screenshot's target, while one is drawn
    int _frameWidth = 0;
    int _frameHeight = 0;
    bool _drawingShot = false; ///< drawing into _frame rather than the window
    bool _targetReady = false; ///< the target of the frame being drawn is bound
    Vec2 _outputSize;
    int _draws = 0;
    std::optional<Rect> _clip;
    SvgSpriteCache _sprites;
    TextCache _text;
    std::vector<Vec2> _polygon;       ///< reused by fills
    std::vector<SDL_Vertex> _vertices; ///< reused by fills

    DrawList _recording; ///< this frame's calls
    DrawList _shown;     ///< the calls of the frame on show
    Vec2 _shownSize;
    bool _redraw = true;  ///< the window may not show _shown (first frame, lost device)
    bool _reshow = false; ///< present the kept frame again
    long long _framesDrawn = 0;
    long long _framesKept = 0;
    std::vector<bool> _hidden;   ///< per command of the frame being drawn
    std::vector<bool> _underClip;
    std::vector<Rect> _occluders;
};

} // namespace civic::engine
