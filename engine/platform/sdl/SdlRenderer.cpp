#include "engine/platform/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>

#ifndef CIVIC_FONT_DIR
#define CIVIC_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace civic::engine {
namespace {

constexpr std::size_t SpriteBudgetBytes = 160u << 20;
constexpr std::size_t TextEntries = 512;
constexpr std::size_t TextBudgetBytes = 48u << 20;

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(Clamp01(value) * 255.0f)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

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
    if (_frameBound)
        return;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer.get(), &width, &height) == 0)
        _outputSize = {static_cast<float>(width), static_cast<float>(height)};
}

void SdlRenderer::DeviceReset()
{
    _sprites.ClearTextures();
    _text.ClearTextures();
    _frameBound = false;
    _framePresented = false;
    SDL_SetRenderTarget(_renderer.get(), nullptr);
    _frame.reset();
    _frameWidth = _frameHeight = 0;
    RefreshOutputSize();
}

bool SdlRenderer::BeginDraw()
{
    if (_frameBound)
        return true;
    const int width = static_cast<int>(_outputSize.x);
    const int height = static_cast<int>(_outputSize.y);
    // A minimised window can report no pixels at all.
    if (width <= 0 || height <= 0)
        return false;
    if (!_frame || width != _frameWidth || height != _frameHeight) {
        _frame.reset(SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                       height));
        _framePresented = false;
        if (!_frame) {
            _frameWidth = _frameHeight = 0;
            return false;
        }
        _frameWidth = width;
        _frameHeight = height;
        SDL_SetTextureBlendMode(_frame.get(), SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(_renderer.get(), _frame.get()) != 0)
        return false;
    _frameBound = true;
    ApplyClip();
    return true;
}

void SdlRenderer::SetClipRect(const std::optional<Rect>& pixels)
{
    _clip = pixels;
    if (_frameBound)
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

void SdlRenderer::Clear(Color color)
{
    _draws = 0;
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

void SdlRenderer::FillRect(const Rect& pixels, Color color)
{
    ++_draws;
    if (color.a <= 0 || pixels.width <= 0 || pixels.height <= 0 || !BeginDraw() || !IsVisible(pixels, 0))
        return;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(_renderer.get(), c.r, c.g, c.b, c.a);
    const SDL_FRect rect{pixels.x, pixels.y, pixels.width, pixels.height};
    SDL_RenderFillRectF(_renderer.get(), &rect);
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

void SdlRenderer::DrawImage(std::string_view sprite, const Rect& pixels, Color tint, const FillSpec& fill,
                            float rotationDegrees)
{
    ++_draws;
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

void SdlRenderer::DrawImageFlipped(std::string_view sprite, const Rect& pixels, Color tint, float rotationDegrees,
                                   bool flipX, bool flipY)
{
    const CachedTexture* image = nullptr;
    if ((flipX || flipY) && !sprite.empty() && tint.a > 0 && pixels.width > 0 && pixels.height > 0 && BeginDraw()
        && IsVisible(pixels, rotationDegrees))
        image = _sprites.Get(sprite, pixels.Size());
    if (!image || !image->Texture) {
        // Nothing to mirror: a flat rectangle (missing art) looks the same either way round.
        DrawImage(sprite, pixels, tint, FillSpec{}, rotationDegrees);
        return;
    }
    ++_draws;
    SDL_Texture* texture = image->Texture.get();
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_FRect dst{pixels.x, pixels.y, pixels.width, pixels.height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL mirrors inside the destination first and then turns clockwise (y down) about its centre.
    SDL_RenderCopyExF(_renderer.get(), texture, nullptr, &dst, -rotationDegrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawText(std::string_view utf8, const Rect& pixels, const TextStyle& style)
{
    ++_draws;
    if (utf8.empty() || style.Tint.a <= 0 || !BeginDraw())
        return;
    const int wrapWidth = style.Wrap ? std::max(1, static_cast<int>(std::lround(pixels.width))) : 0;
    const CachedTexture* text =
        _text.Get(utf8, TextCache::PixelSize(style.Size), style.Bold, wrapWidth, style.Horizontal);
    if (!text)
        return;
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
    const SDL_FRect dst{std::round(x), std::round(y), width, height};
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
    SDL_Renderer* renderer = _renderer.get();
    SDL_SetRenderTarget(renderer, nullptr);
    _frameBound = false;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (_frame) {
        SDL_RenderCopy(renderer, _frame.get(), nullptr, nullptr);
        _framePresented = true;
    }
    SDL_RenderPresent(renderer);
    RefreshOutputSize();
}

bool SdlRenderer::SaveFrame(const std::filesystem::path& file, std::string* error)
{
    if (!_frame || !_framePresented) {
        SetError(error, "no frame has been presented yet");
        return false;
    }
    SurfaceHandle pixels(SDL_CreateRGBSurfaceWithFormat(0, _frameWidth, _frameHeight, 24, SDL_PIXELFORMAT_RGB24));
    if (!pixels) {
        SetError(error, std::string("cannot allocate the screenshot: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = _renderer.get();
    const bool wasBound = _frameBound;
    SDL_SetRenderTarget(renderer, _frame.get());
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels->pixels, pixels->pitch);
    if (!wasBound)
        SDL_SetRenderTarget(renderer, nullptr);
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
