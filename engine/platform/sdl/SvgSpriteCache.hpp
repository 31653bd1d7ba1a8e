#pragma once

#include "engine/Math.hpp"
#include "engine/platform/sdl/TextureCache.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace civic::engine {

/// Sprites from `<folder>/<name>.svg`, rasterised at about the size they are drawn. Sizes are
/// rounded up to coarse steps (an eighth of the power of two below), so a zooming camera reuses a
/// few rasters instead of re-rasterising every frame, and never draws one scaled up by more than
/// an eighth.
class SvgSpriteCache {
public:
    /// `renderer` must outlive the cache.
    SvgSpriteCache(SDL_Renderer* renderer, std::filesystem::path folder, std::size_t budgetBytes);

    /// A texture covering `pixelSize` (it may be larger; draw it scaled), or null when the sprite
    /// has no usable file. The first failure for a name is logged as a warning, later ones are
    /// silent. The pointer stays valid until the next Get or Clear.
    const CachedTexture* Get(std::string_view name, Vec2 pixelSize);
    /// Reads the sprite's file (once), reporting a missing or broken one as Get does, without
    /// rasterising it.
    void Prepare(std::string_view name) { Load(name); }
    /// Drops every texture (after the renderer lost them); the SVG sources stay loaded.
    void ClearTextures();

    /// The raster size (longer side) used for a drawn size (longer side) in pixels.
    static int BucketSize(float pixels);

private:
    struct Source {
        std::string Svg;
        int Width = 0; ///< natural size, which fixes the aspect ratio of every raster
        int Height = 0;
        bool Usable = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    const Source& Load(std::string_view name);

    SDL_Renderer* _renderer;
    std::filesystem::path _folder;
    int _maxTextureSize;
    std::unordered_map<std::string, Source, KeyHash, std::equal_to<>> _sources;
    TextureCache _textures;
    std::string _key; ///< reused so that a cache hit allocates nothing
};

} // namespace civic::engine
