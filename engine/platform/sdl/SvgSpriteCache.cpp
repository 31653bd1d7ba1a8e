#include "engine/platform/sdl/SvgSpriteCache.hpp"

#include "engine/Log.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <fstream>
#include <sstream>

namespace civic::engine {
namespace {

constexpr int SmallestRaster = 8;
/// Rasters above this are drawn scaled up; a full-screen sprite on a 4K portrait display still fits.
constexpr int LargestRaster = 4096;
constexpr std::size_t MaxRasters = 4096;

/// Whether every pixel of a 32-bit surface with an alpha channel has full alpha.
bool IsOpaque(SDL_Surface& surface)
{
    const SDL_PixelFormat* format = surface.format;
    if (!format || format->BytesPerPixel != 4 || format->Amask == 0 || SDL_LockSurface(&surface) != 0)
        return false;
    bool opaque = true;
    for (int y = 0; y < surface.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

} // namespace

SvgSpriteCache::SvgSpriteCache(SDL_Renderer* renderer, std::filesystem::path folder, std::size_t budgetBytes)
    : _renderer(renderer), _folder(std::move(folder)), _maxTextureSize(LargestRaster),
      _textures(MaxRasters, budgetBytes)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        _maxTextureSize = std::min({_maxTextureSize, info.max_texture_width, info.max_texture_height});
}

int SvgSpriteCache::BucketSize(float pixels)
{
    // Also catches NaN and infinity from a degenerate camera.
    if (!(pixels >= 1))
        pixels = 1;
    int size = static_cast<int>(std::ceil(std::min(pixels, static_cast<float>(LargestRaster))));
    if (size <= 4 * SmallestRaster)
        return (size + SmallestRaster - 1) / SmallestRaster * SmallestRaster;
    const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(size))) / 8;
    return (size + step - 1) / step * step;
}

const SvgSpriteCache::Source& SvgSpriteCache::Load(std::string_view name)
{
    if (auto it = _sources.find(name); it != _sources.end())
        return it->second;
    Source source;
    const auto path = _folder / (std::string(name) + ".svg");
    std::string problem;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "file not found";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        source.Svg = text.str();
        // The natural size is only known by rasterising once; nanosvg reads it from width/height
        // or the viewBox.
        StreamHandle stream(SDL_RWFromConstMem(source.Svg.data(), static_cast<int>(source.Svg.size())));
        SurfaceHandle natural(stream ? IMG_LoadSVG_RW(stream.get()) : nullptr);
        if (!natural)
            problem = IMG_GetError();
        else if (natural->w <= 0 || natural->h <= 0)
            problem = "the image has no size";
        else {
            source.Width = natural->w;
            source.Height = natural->h;
            source.Usable = true;
        }
    }
    if (!source.Usable) {
        Log::Warning(fmt::format("Sprite '{}' cannot be loaded from '{}': {}; drawing a plain rectangle instead", name,
                                 path.string(), problem));
        source.Svg.clear();
    }
    return _sources.emplace(std::string(name), std::move(source)).first->second;
}

const CachedTexture* SvgSpriteCache::Get(std::string_view name, Vec2 pixelSize)
{
    const Source& source = Load(name);
    if (!source.Usable)
        return nullptr;
    // Cover the drawn size on both axes while keeping the sprite's own aspect ratio.
    const float scale = std::max(std::fabs(pixelSize.x) / static_cast<float>(source.Width),
                                 std::fabs(pixelSize.y) / static_cast<float>(source.Height));
    const bool wide = source.Width >= source.Height;
    const float longSide = static_cast<float>(wide ? source.Width : source.Height) * scale;
    const int bucket = std::min(BucketSize(longSide), _maxTextureSize);

    _key.assign(name);
    _key.push_back('\x1f');
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, bucket).ptr;
    _key.append(digits, end);
    if (const CachedTexture* hit = _textures.Find(_key))
        return hit;

    StreamHandle stream(SDL_RWFromConstMem(source.Svg.data(), static_cast<int>(source.Svg.size())));
    SurfaceHandle raster(stream ? IMG_LoadSizedSVG_RW(stream.get(), wide ? bucket : 0, wide ? 0 : bucket) : nullptr);
    if (!raster)
        return nullptr;
    TextureHandle texture(SDL_CreateTextureFromSurface(_renderer, raster.get()));
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const bool opaque = IsOpaque(*raster);
    return _textures.Insert(_key, CachedTexture{std::move(texture), raster->w, raster->h, opaque});
}

void SvgSpriteCache::ClearTextures() { _textures.Clear(); }

} // namespace civic::engine
