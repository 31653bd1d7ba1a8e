#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::engine {

class AudioClip;

/// The mixer's groups. Music, effects and the video's sound each have a volume, and all of them
/// pass through the master volume.
enum class AudioGroup { Master, Music, Effects, Video };

/// Mixes the playing voices into interleaved stereo. Group volumes are exposed as named parameters
/// in decibels ("MasterVolume", "MusicVolume", "EffectsVolume", "VideoVolume"); 0 dB is full level
/// and SilentDb (−80) or lower is silence, exactly.
///
/// Thread safety: every member may be called from any thread; the device's audio thread calls Mix
/// while the main thread starts and stops voices. Mix never allocates and never releases a clip:
/// finished voices are dropped by CollectFinished (or the next Play) on the main thread.
class AudioMixer {
public:
    using VoiceId = std::uint64_t;

    static constexpr float SilentDb = -80;
    static constexpr float MaxDb = 20;
    static constexpr int MaxVoices = 32;
    /// Level changes glide over this many output frames (about 5 ms), so muting never clicks.
    static constexpr int RampFrames = 256;
    static constexpr int DefaultOutputRate = 48000;

    AudioMixer();

    /// Gain of a level in decibels: 0 at SilentDb and below.
    static float DbToGain(float db);

    /// False for a name the mixer does not expose. Levels are clamped to SilentDb..MaxDb.
    bool SetFloat(std::string_view name, float db);
    /// The level of an exposed parameter; nothing for an unknown name.
    std::optional<float> GetFloat(std::string_view name) const;
    static std::vector<std::string> ExposedParameters();

    void SetOutputRate(int rate);
    int OutputRate() const;

    /// Starts `clip` at `volume` (linear, 0..1). With every voice taken, the oldest voice that does
    /// not loop makes room. Returns 0 (and plays nothing) for a null or empty clip. A voice that
    /// `waitsForSamples` stays silent at its start until another thread has rendered the clip;
    /// otherwise a clip not rendered yet is rendered by the first mix that reads it.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, AudioGroup group, float volume, bool loop,
                 bool waitsForSamples = false);
    void Stop(VoiceId voice);
    void StopAll();
    /// Linear volume of one voice (0 silences it, keeping its place in the clip).
    void SetVoiceVolume(VoiceId voice, float volume);
    bool IsPlaying(VoiceId voice) const;
    /// Seconds into the clip (0 for a voice that is not playing).
    double VoiceTime(VoiceId voice) const;
    int PlayingCount() const;

    /// Fills `frames` stereo frames (2 × frames floats), limited to -1..1.
    void Mix(float* interleavedStereo, int frames);
    /// Moves every voice on by `frames` output frames without producing sound: the clock of a run
    /// with no sound device, so that voices still end when they would have.
    void Advance(int frames);
    /// Drops finished voices; their clips are released here, on the caller's thread.
    void CollectFinished();

private:
    struct Voice {
        VoiceId Id = 0;
        std::shared_ptr<const AudioClip> Clip;
        const float* Samples = nullptr;
        std::size_t Count = 0;
        double Position = 0; ///< in clip samples
        double Step = 1;     ///< clip samples per output frame
        AudioGroup Group = AudioGroup::Effects;
        float Volume = 1;
        float Gain = -1; ///< the gain reached so far; −1 until the first mix
        bool Loop = false;
        bool Finished = false;
        bool WaitsForSamples = false;
    };

    float TargetGain(const Voice& voice) const;
    void DropFinished(std::vector<std::shared_ptr<const AudioClip>>& released);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    mutable std::mutex _lock;
    std::array<float, 4> _groupDb{};
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    int _outputRate = DefaultOutputRate;
};

} // namespace civic::engine
