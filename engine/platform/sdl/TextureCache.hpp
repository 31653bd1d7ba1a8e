#pragma once

#include "engine/platform/sdl/SdlDeleter.hpp"

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace civic::engine {

/// A texture and its size in texels.
struct CachedTexture {
    TextureHandle Texture;
    int Width = 0;
    int Height = 0;
    bool Opaque = false; ///< every texel has full alpha
};

/// Textures by key, dropping the least recently used ones beyond an entry count or a byte budget,
/// so that caches keyed by changing values (counters, zoom levels) stay bounded.
class TextureCache {
public:
    TextureCache(std::size_t maxEntries, std::size_t maxBytes);

    /// The texture stored under `key` (now the most recently used), or null. The pointer stays
    /// valid until the next Insert or Clear.
    const CachedTexture* Find(std::string_view key);
    /// Stores `texture` under `key`, replacing an older one, then evicts down to the limits (never
    /// the new entry itself).
    const CachedTexture* Insert(std::string_view key, CachedTexture texture);
    void Clear();

    std::size_t Entries() const { return _index.size(); }
    std::size_t Bytes() const { return _bytes; }

private:
    struct Entry {
        std::string Key;
        CachedTexture Value;
        std::size_t Bytes = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using List = std::list<Entry>;

    void Erase(List::iterator entry);

    std::size_t _maxEntries;
    std::size_t _maxBytes;
    std::size_t _bytes = 0;
    List _recent; ///< most recently used first
    std::unordered_map<std::string_view, List::iterator, KeyHash, std::equal_to<>> _index;
};

} // namespace civic::engine
