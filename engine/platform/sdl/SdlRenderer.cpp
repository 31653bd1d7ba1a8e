#include "engine/platform/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

#ifndef CIVIC_FONT_DIR
#define CIVIC_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace civic::engine {
namespace {

// What the game needs: the fully bought city at 1080x1920 holds about 9 MiB of sprite rasters
// and 2 MiB of text; the room above that keeps a few zoom levels' rasters and the panels' texts
// before the least recently used go.
constexpr std::size_t SpriteBudgetBytes = 48u << 20;
constexpr std::size_t TextEntries = 512;
constexpr std::size_t TextBudgetBytes = 12u << 20;

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(Clamp01(value) * 255.0f)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

/// The box a drawing of `pixels` turned by `degrees` about its centre can cover.
Rect TurnedBounds(const Rect& pixels, float degrees)
{
    if (degrees == 0)
        return pixels;
    const float radius = 0.5f * std::hypot(pixels.width, pixels.height);
    const Vec2 centre = pixels.Center();
    return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
}

void SetError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

/// Where a ray from the centre of the unit square at `degrees` (counter-clockwise from the
/// right, y up on screen) leaves the square, in texture coordinates (y down).
Vec2 SquareEdge(float degrees)
{
    const float dx = std::cos(degrees * Deg2Rad);
    const float dy = std::sin(degrees * Deg2Rad);
    const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * k, 0.5f - dy * k};
}

} // namespace

SdlRenderer::SdlRenderer(RendererHandle renderer, std::filesystem::path artFolder)
    : _renderer(std::move(renderer)), _sprites(_renderer.get(), std::move(artFolder), SpriteBudgetBytes),
      _text(_renderer.get(), CIVIC_FONT_DIR "/DejaVuSans.ttf", CIVIC_FONT_DIR "/DejaVuSans-Bold.ttf", TextEntries,
            TextBudgetBytes)
{
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    RefreshOutputSize();
}

SdlRenderer::~SdlRenderer() = default;

std::string SdlRenderer::DriverName() const
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer.get(), &info) != 0 || !info.name)
        return "unknown";
    return info.name;
}

void SdlRenderer::RefreshOutputSize()
{
    // While a target texture is bound SDL reports the texture's size, not the window's.
    if (_drawingShot)
        return;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer.get(), &width, &height) == 0)
        _outputSize = {static_cast<float>(width), static_cast<float>(height)};
}

void SdlRenderer::DeviceReset()
{
    _redraw = true;
    _sprites.ClearTextures();
    _text.ClearTextures();
    _targetReady = false;
    SDL_SetRenderTarget(_renderer.get(), nullptr);
    _frame.reset();
    _frameWidth = _frameHeight = 0;
    RefreshOutputSize();
}

// --- recording ---------------------------------------------------------------------------------

void SdlRenderer::Clear(Color color)
{
    _draws = 0;
    _recording.Begin(color);
}

void SdlRenderer::FillRect(const Rect& pixels, Color color)
{
    ++_draws;
    _recording.Fill(pixels, color);
}

void SdlRenderer::DrawImage(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill,
                            float rotationDegrees)
{
    ++_draws;
    _recording.Image(sprite, pixels, tint, fill, rotationDegrees);
}

void SdlRenderer::DrawImageFlipped(std::string_view sprite, const Rect& pixels, Color tint, float rotationDegrees,
                                   bool flipX, bool flipY)
{
    ++_draws;
    _recording.FlippedImage(sprite, pixels, tint, rotationDegrees, flipX, flipY);
}

void SdlRenderer::DrawText(std::string_view utf8, const Rect& pixels, const TextStyle& style)
{
    ++_draws;
    _recording.Text(utf8, pixels, style);
}

void SdlRenderer::SetClipRect(const std::optional<Rect>& pixels) { _recording.Clip(pixels); }

// --- drawing a recorded frame ------------------------------------------------------------------

bool SdlRenderer::Covers(const CachedTexture* image, const DrawCommand& command, Rect& area) const
{
    // Only a plain, unturned, unclipped copy of an opaque texture at full alpha hides what is
    // under it on every pixel it touches.
    if (!image || !image->Opaque || command.Rotation != 0 || command.Fill.Method != FillMethod::None
        || ToSdl(command.Tint).a != 255)
        return false;
    area = command.Pixels;
    return area.width > 0 && area.height > 0;
}

Rect SdlRenderer::Reach(const DrawCommand& command, const DrawList& list)
{
    if (command.What == DrawCommand::Kind::Text) {
        SDL_FRect dst{};
        if (!TextTexture(list.TextOf(command), command.Pixels, command.Style, dst))
            return {};
        return {dst.x, dst.y, dst.w, dst.h};
    }
    return TurnedBounds(command.Pixels, command.Rotation);
}

void SdlRenderer::FindHidden(const DrawList& list)
{
    const auto& commands = list.Commands();
    _hidden.assign(commands.size(), false);
    // Which clip each draw is under: occluders must cover all of their own rectangle.
    _underClip.assign(commands.size(), false);
    bool clipped = false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].What == DrawCommand::Kind::Clip)
            clipped = commands[i].Clipped;
        _underClip[i] = clipped;
    }
    // From the top down: a draw wholly inside an opaque one drawn later never shows. A few of
    // the largest occluders catch nearly everything (the ground, full-screen panels).
    constexpr std::size_t MaxOccluders = 16;
    _occluders.clear();
    for (std::size_t i = commands.size(); i-- > 0;) {
        const DrawCommand& command = commands[i];
        if (command.What == DrawCommand::Kind::Clip)
            continue;
        const Rect reach = Reach(command, list);
        const bool hidden = std::any_of(_occluders.begin(), _occluders.end(), [&](const Rect& o) {
            return reach.x >= o.x && reach.y >= o.y && reach.x + reach.width <= o.x + o.width
                   && reach.y + reach.height <= o.y + o.height;
        });
        if (hidden) {
            _hidden[i] = true;
            continue;
        }
        if (_underClip[i])
            continue;
        Rect area;
        bool covers = false;
        if (command.What == DrawCommand::Kind::Fill)
            covers = ToSdl(command.Tint).a == 255 && command.Pixels.width > 0 && command.Pixels.height > 0
                     && (area = command.Pixels, true);
        else if (command.What == DrawCommand::Kind::Image || command.What == DrawCommand::Kind::FlippedImage) {
            const std::string_view sprite = list.TextOf(command);
            covers = !sprite.empty() && Covers(_sprites.Get(sprite, command.Pixels.Size()), command, area);
        }
        if (!covers)
            continue;
        if (_occluders.size() < MaxOccluders) {
            _occluders.push_back(area);
        } else {
            auto smallest = std::min_element(_occluders.begin(), _occluders.end(), [](const Rect& a, const Rect& b) {
                return a.width * a.height < b.width * b.height;
            });
            if (smallest->width * smallest->height < area.width * area.height)
                *smallest = area;
        }
    }
}

void SdlRenderer::Replay(const DrawList& list)
{
    FindHidden(list);
    const auto& commands = list.Commands();
    // A first visible draw that fills the whole output opaquely is the clear itself.
    Color clear = list.ClearColor();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        if (_hidden[i] || command.What == DrawCommand::Kind::Clip)
            continue;
        if (command.What == DrawCommand::Kind::Fill && !_underClip[i] && ToSdl(command.Tint).a == 255
            && command.Pixels.x <= 0 && command.Pixels.y <= 0 && command.Pixels.x + command.Pixels.width >= _outputSize.x
            && command.Pixels.y + command.Pixels.height >= _outputSize.y) {
            clear = command.Tint;
            _hidden[i] = true;
        }
        break;
    }
    ExecuteClear(clear);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        const std::string_view text = list.TextOf(c);
        if (_hidden[i]) {
            // Read its art all the same, so a missing file is reported as when it is drawn (an image
            // without a sprite is a plain rectangle, with no art to read).
            if ((c.What == DrawCommand::Kind::Image || c.What == DrawCommand::Kind::FlippedImage) && !text.empty())
                _sprites.Prepare(text);
            continue;
        }
        switch (c.What) {
        case DrawCommand::Kind::Fill: ExecuteFill(c.Pixels, c.Tint); break;
        case DrawCommand::Kind::Image: ExecuteImage(text, c.Pixels, c.Tint, c.Fill, c.Rotation); break;
        case DrawCommand::Kind::FlippedImage:
            ExecuteFlippedImage(text, c.Pixels, c.Tint, c.Rotation, c.FlipX, c.FlipY);
            break;
        case DrawCommand::Kind::Text: ExecuteText(text, c.Pixels, c.Style); break;
        case DrawCommand::Kind::Clip: ExecuteClip(c.Clipped ? std::optional<Rect>(c.Pixels) : std::nullopt); break;
        }
    }
}

void SdlRenderer::SetBlending(const CachedTexture& image, Uint8 alpha)
{
    // An opaque texture at full alpha replaces what is under it: the same pixels, without the
    // blending arithmetic.
    SDL_SetTextureBlendMode(image.Texture.get(),
                            image.Opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::BeginDraw()
{
    if (_targetReady)
        return true;
    const int width = static_cast<int>(_outputSize.x);
    const int height = static_cast<int>(_outputSize.y);
    // A minimised window can report no pixels at all.
    if (width <= 0 || height <= 0)
        return false;
    SDL_Texture* target = nullptr;
    if (_drawingShot) {
        if (!_frame || width != _frameWidth || height != _frameHeight) {
            _frame.reset(SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                           height));
            if (!_frame) {
                _frameWidth = _frameHeight = 0;
                return false;
            }
            _frameWidth = width;
            _frameHeight = height;
            SDL_SetTextureBlendMode(_frame.get(), SDL_BLENDMODE_NONE);
        }
        target = _frame.get();
    }
    if (SDL_SetRenderTarget(_renderer.get(), target) != 0)
        return false;
    _targetReady = true;
    ApplyClip();
    return true;
}

void SdlRenderer::ExecuteClip(const std::optional<Rect>& pixels)
{
    _clip = pixels;
    if (_targetReady)
        ApplyClip();
}

void SdlRenderer::ApplyClip()
{
    if (!_clip) {
        SDL_RenderSetClipRect(_renderer.get(), nullptr);
        return;
    }
    // Edges rounded the same way on every side, so that two clips sharing an edge neither overlap
    // nor leave a gap.
    const auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    const int left = edge(_clip->x);
    const int top = edge(_clip->y);
    const SDL_Rect rect{left, top, std::max(0, edge(_clip->x + _clip->width) - left),
                        std::max(0, edge(_clip->y + _clip->height) - top)};
    SDL_RenderSetClipRect(_renderer.get(), &rect);
}

void SdlRenderer::ExecuteClear(Color color)
{
    _clip.reset();
    if (!BeginDraw())
        return;
    ApplyClip();
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer.get(), c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer.get());
}

bool SdlRenderer::IsVisible(const Rect& pixels, float rotationDegrees) const
{
    Rect bounds = pixels;
    if (rotationDegrees != 0) {
        const float radius = 0.5f * std::hypot(pixels.width, pixels.height);
        const Vec2 centre = pixels.Center();
        bounds = {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
    }
    const Rect area = _clip ? *_clip : Rect{0, 0, _outputSize.x, _outputSize.y};
    return bounds.x < area.x + area.width && bounds.y < area.y + area.height && bounds.x + bounds.width > area.x
           && bounds.y + bounds.height > area.y;
}

void SdlRenderer::ExecuteFill(const Rect& pixels, Color color)
{
    if (color.a <= 0 || pixels.width <= 0 || pixels.height <= 0 || !BeginDraw() || !IsVisible(pixels, 0))
        return;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer.get(), c.r, c.g, c.b, c.a);
    const SDL_FRect rect{pixels.x, pixels.y, pixels.width, pixels.height};
    // Opaque: the same pixels without the blending arithmetic.
    if (c.a == 255)
        SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(_renderer.get(), &rect);
    if (c.a == 255)
        SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawFan(SDL_Texture* texture, const Rect& pixels, const std::vector<Vec2>& uv, Color tint,
                          float rotationDegrees)
{
    if (uv.size() < 3)
        return;
    const SDL_Color color = ToSdl(tint);
    const Vec2 centre = pixels.Center();
    const float cosA = std::cos(rotationDegrees * Deg2Rad);
    const float sinA = std::sin(rotationDegrees * Deg2Rad);
    _vertices.clear();
    // Each triangle gets its own vertices; SDL_RenderGeometry's index form saves little on fans
    // this small.
    auto vertex = [&](Vec2 t) {
        const float x = pixels.x + t.x * pixels.width - centre.x;
        const float y = pixels.y + t.y * pixels.height - centre.y;
        // Counter-clockwise on screen while y grows downwards.
        const SDL_FPoint position{centre.x + x * cosA + y * sinA, centre.y - x * sinA + y * cosA};
        _vertices.push_back(SDL_Vertex{position, color, {t.x, t.y}});
    };
    for (std::size_t i = 1; i + 1 < uv.size(); ++i) {
        vertex(uv[0]);
        vertex(uv[i]);
        vertex(uv[i + 1]);
    }
    if (texture) {
        // Vertex colours carry the tint; the texture's own modulation must not apply it twice.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_renderer.get(), texture, _vertices.data(), static_cast<int>(_vertices.size()), nullptr, 0);
}

void SdlRenderer::DrawRadial(SDL_Texture* texture, const Rect& pixels, Color tint, const FillSpec& fill,
                             float rotationDegrees)
{
    static constexpr std::array<float, 4> OriginDegrees{-90, 0, 90, 180}; // bottom, right, top, left
    const float direction = fill.Clockwise ? -1.0f : 1.0f;
    float angle = OriginDegrees[static_cast<std::size_t>(std::clamp(fill.Origin, 0, 3))];
    float remaining = Clamp01(fill.Amount) * 360.0f;
    _polygon.clear();
    _polygon.push_back({0.5f, 0.5f});
    _polygon.push_back(SquareEdge(angle));
    // Walk corner to corner (corners sit at 45° + k·90°) so the fan covers the square exactly.
    while (remaining > 1e-3f) {
        const float fromCorner = (angle - 45.0f) / 90.0f;
        const float nextCorner = 45.0f + 90.0f * (direction > 0 ? std::floor(fromCorner + 1e-4f) + 1
                                                                 : std::ceil(fromCorner - 1e-4f) - 1);
        const float step = std::min(std::fabs(nextCorner - angle), remaining);
        angle += direction * step;
        remaining -= step;
        _polygon.push_back(SquareEdge(angle));
    }
    DrawFan(texture, pixels, _polygon, tint, rotationDegrees);
}

void SdlRenderer::ExecuteImage(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill,
                               float rotationDegrees)
{
    if (tint.a <= 0 || pixels.width <= 0 || pixels.height <= 0 || !BeginDraw() || !IsVisible(pixels, rotationDegrees))
        return;
    const float amount = fill.Method == FillMethod::None ? 1.0f : Clamp01(fill.Amount);
    if (amount <= 0)
        return;
    const CachedTexture* image = sprite.empty() ? nullptr : _sprites.Get(sprite, pixels.Size());
    SDL_Texture* texture = image ? image->Texture.get() : nullptr;

    if (fill.Method == FillMethod::Radial360 && amount < 1) {
        DrawRadial(texture, pixels, tint, fill, rotationDegrees);
        return;
    }

    // The visible part as a sub-rectangle of the unit square (y down).
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (fill.Method == FillMethod::Horizontal) {
        if (fill.Origin == 1)
            u0 = 1 - amount;
        else
            u1 = amount;
    } else if (fill.Method == FillMethod::Vertical) {
        if (fill.Origin == 1)
            v1 = amount;
        else
            v0 = 1 - amount;
    }
    const SDL_FRect dst{pixels.x + u0 * pixels.width, pixels.y + v0 * pixels.height, (u1 - u0) * pixels.width,
                        (v1 - v0) * pixels.height};

    if (!texture) {
        if (rotationDegrees == 0) {
            const SDL_Color c = ToSdl(tint);
            SDL_SetRenderDrawColor(_renderer.get(), c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_renderer.get(), &dst);
        } else {
            _polygon.assign({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
            DrawFan(nullptr, pixels, _polygon, tint, rotationDegrees);
        }
        return;
    }

    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SetBlending(*image, c.a);
    const auto texels = [](float t, int size) { return static_cast<int>(std::lround(t * static_cast<float>(size))); };
    SDL_Rect src{texels(u0, image->Width), texels(v0, image->Height), 0, 0};
    src.w = std::max(1, texels(u1, image->Width) - src.x);
    src.h = std::max(1, texels(v1, image->Height) - src.y);
    if (rotationDegrees == 0) {
        SDL_RenderCopyF(_renderer.get(), texture, &src, &dst);
    } else {
        // SDL turns clockwise (y down) about a point relative to the destination's corner.
        const SDL_FPoint pivot{pixels.x + pixels.width / 2 - dst.x, pixels.y + pixels.height / 2 - dst.y};
        SDL_RenderCopyExF(_renderer.get(), texture, &src, &dst, -rotationDegrees, &pivot, SDL_FLIP_NONE);
    }
}

void SdlRenderer::ExecuteFlippedImage(std::string_view sprite, const Rect& pixels, Color tint, float rotationDegrees,
                                      bool flipX, bool flipY)
{
    const CachedTexture* image = nullptr;
    if ((flipX || flipY) && !sprite.empty() && tint.a > 0 && pixels.width > 0 && pixels.height > 0 && BeginDraw()
        && IsVisible(pixels, rotationDegrees))
        image = _sprites.Get(sprite, pixels.Size());
    if (!image || !image->Texture) {
        // Nothing to mirror: a flat rectangle (missing art) looks the same either way round.
        ExecuteImage(sprite, pixels, tint, FillSpec{}, rotationDegrees);
        return;
    }
    SDL_Texture* texture = image->Texture.get();
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SetBlending(*image, c.a);
    const SDL_FRect dst{pixels.x, pixels.y, pixels.width, pixels.height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL mirrors inside the destination first and then turns clockwise (y down) about its centre.
    SDL_RenderCopyExF(_renderer.get(), texture, nullptr, &dst, -rotationDegrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

const CachedTexture* SdlRenderer::TextTexture(std::string_view utf8, const Rect& pixels, const TextStyle& style,
                                              SDL_FRect& dst)
{
    const int wrapWidth = style.Wrap ? std::max(1, static_cast<int>(std::lround(pixels.width))) : 0;
    const CachedTexture* text =
        _text.Get(utf8, TextCache::PixelSize(style.Size), style.Bold, wrapWidth, style.Horizontal);
    if (!text)
        return nullptr;
    const float width = static_cast<float>(text->Width);
    const float height = static_cast<float>(text->Height);
    float x = pixels.x;
    if (style.Horizontal == HorizontalAlign::Center)
        x += (pixels.width - width) / 2;
    else if (style.Horizontal == HorizontalAlign::Right)
        x += pixels.width - width;
    float y = pixels.y;
    if (style.Vertical == VerticalAlign::Middle)
        y += (pixels.height - height) / 2;
    else if (style.Vertical == VerticalAlign::Bottom)
        y += pixels.height - height;
    // Whole pixels keep glyphs crisp: the texture is drawn at its own size.
    dst = SDL_FRect{std::round(x), std::round(y), width, height};
    return text;
}

void SdlRenderer::ExecuteText(std::string_view utf8, const Rect& pixels, const TextStyle& style)
{
    if (utf8.empty() || style.Tint.a <= 0 || !BeginDraw())
        return;
    SDL_FRect dst;
    const CachedTexture* text = TextTexture(utf8, pixels, style, dst);
    if (!text)
        return;
    if (!IsVisible({dst.x, dst.y, dst.w, dst.h}, 0))
        return;
    const SDL_Color c = ToSdl(style.Tint);
    SDL_SetTextureColorMod(text->Texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(text->Texture.get(), c.a);
    SDL_RenderCopyF(_renderer.get(), text->Texture.get(), nullptr, &dst);
}

Vec2 SdlRenderer::MeasureText(std::string_view utf8, float size, bool bold)
{
    return _text.Measure(utf8, TextCache::PixelSize(size), bold);
}

void SdlRenderer::Present()
{
    const bool unchanged = _recording.Begun() && !_redraw && _recording.SameAs(_shown) && _outputSize == _shownSize;
    if (_recording.Begun() && !unchanged) {
        _shown.Swap(_recording);
        _shownSize = _outputSize;
        _redraw = false;
        ++_framesDrawn;
        ShowFrame();
    } else if (_recording.Begun()) {
        // The same picture as the one on show: nothing to draw and nothing to present, the
        // window keeps showing it.
        ++_framesKept;
        if (_reshow)
            ShowFrame();
    } else if (_shown.Begun()) {
        ShowFrame();
    }
    _recording.Forget();
    RefreshOutputSize();
}

void SdlRenderer::ShowFrame()
{
    // Straight into the window: a window's pixels after presenting are undefined, so a
    // screenshot draws the frame again (SaveFrame), and an uncovered window gets it drawn again.
    _reshow = false;
    Replay(_shown);
    _targetReady = false;
    SDL_RenderPresent(_renderer.get());
}

bool SdlRenderer::SaveFrame(const std::filesystem::path& file, std::string* error)
{
    if (!_shown.Begun()) {
        SetError(error, "no frame has been presented yet");
        return false;
    }
    // The frame on show, drawn again into a texture (the same calls give the same pixels).
    _drawingShot = true;
    _targetReady = false;
    Replay(_shown);
    _drawingShot = false;
    _targetReady = false;
    if (!_frame) {
        SDL_SetRenderTarget(_renderer.get(), nullptr);
        SetError(error, std::string("cannot make the screenshot's texture: ") + SDL_GetError());
        return false;
    }
    SurfaceHandle pixels(SDL_CreateRGBSurfaceWithFormat(0, _frameWidth, _frameHeight, 24, SDL_PIXELFORMAT_RGB24));
    if (!pixels) {
        SDL_SetRenderTarget(_renderer.get(), nullptr);
        SetError(error, std::string("cannot allocate the screenshot: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = _renderer.get();
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels->pixels, pixels->pitch);
    SDL_SetRenderTarget(renderer, nullptr);
    // The texture is a screenshot's only: drawing goes to the window.
    _frame.reset();
    _frameWidth = _frameHeight = 0;
    if (read != 0) {
        SetError(error, std::string("cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(pixels.get(), file.string().c_str()) != 0) {
        SetError(error, "cannot write '" + file.string() + "': " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace civic::engine
