#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace civic::game {

class ContentLoadContext;

/// Reads audio.json (the music, the sounds and which of them the interface uses) and videos.json
/// (the films, which one is the intro, and the unlock film of each fraction) into the database's
/// media, after the fractions are loaded. Either document may be absent (null): that part of the
/// media is then empty. Problems go to the context's errors in the content error format; nothing throws.
///
/// Checked: ids are unique and references resolve (sounds, films, fractions; a fraction has one
/// unlock film at most); waveforms, motions and element kinds are known names; pitches are note
/// names ("C4", "F#3", "Bb2") or frequencies in Hz within hearing; times are not negative, lengths
/// and sizes positive, sustain within 0..1; the music's notes lie within its bars and a film's
/// cards within its length.
class MediaContentLoader {
public:
    static constexpr std::string_view AudioFile = "audio.json";
    static constexpr std::string_view VideosFile = "videos.json";
    /// Longest sound or film the content may describe, in seconds.
    static constexpr double MaxSeconds = 60;

    static void Load(const nlohmann::json* audio, const nlohmann::json* videos, ContentLoadContext& context);
};

} // namespace civic::game
