#include "engine/audio/AudioMixer.hpp"

#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace civic::engine {
namespace {

struct Parameter {
    std::string_view Name;
    AudioGroup Group;
};

constexpr std::array<Parameter, 4> Parameters = {{
    {"MasterVolume", AudioGroup::Master},
    {"MusicVolume", AudioGroup::Music},
    {"EffectsVolume", AudioGroup::Effects},
    {"VideoVolume", AudioGroup::Video},
}};

std::optional<AudioGroup> GroupOf(std::string_view name)
{
    for (const auto& p : Parameters)
        if (p.Name == name)
            return p.Group;
    return std::nullopt;
}

std::size_t Index(AudioGroup group) { return static_cast<std::size_t>(group); }

} // namespace

AudioMixer::AudioMixer() { _voices.reserve(MaxVoices); }

float AudioMixer::DbToGain(float db)
{
    if (!(db > SilentDb))
        return 0;
    return std::pow(10.0f, std::min(db, MaxDb) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float db)
{
    const auto group = GroupOf(name);
    if (!group || std::isnan(db))
        return false;
    std::lock_guard lock(_lock);
    _groupDb[Index(*group)] = std::clamp(db, SilentDb, MaxDb);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const
{
    const auto group = GroupOf(name);
    if (!group)
        return std::nullopt;
    std::lock_guard lock(_lock);
    return _groupDb[Index(*group)];
}

std::vector<std::string> AudioMixer::ExposedParameters()
{
    std::vector<std::string> names;
    for (const auto& p : Parameters)
        names.emplace_back(p.Name);
    return names;
}

void AudioMixer::SetOutputRate(int rate)
{
    std::lock_guard lock(_lock);
    _outputRate = std::max(rate, 1);
    for (auto& v : _voices)
        v.Step = static_cast<double>(v.Clip->Frequency()) / _outputRate;
}

int AudioMixer::OutputRate() const
{
    std::lock_guard lock(_lock);
    return _outputRate;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, AudioGroup group, float volume, bool loop,
                                     bool waitsForSamples)
{
    if (!clip || clip->SampleCount() == 0)
        return 0;
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard lock(_lock);
    DropFinished(released);
    if (_voices.size() >= static_cast<std::size_t>(MaxVoices)) {
        auto oldest = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.Loop; });
        if (oldest == _voices.end())
            return 0;
        released.push_back(std::move(oldest->Clip));
        _voices.erase(oldest);
    }
    Voice voice;
    voice.Id = _nextId++;
    voice.Count = clip->SampleCount();
    voice.Step = static_cast<double>(clip->Frequency()) / _outputRate;
    voice.Clip = std::move(clip);
    voice.Group = group;
    voice.Volume = std::max(volume, 0.0f);
    voice.Loop = loop;
    voice.WaitsForSamples = waitsForSamples;
    _voices.push_back(std::move(voice));
    return _voices.back().Id;
}

void AudioMixer::Stop(VoiceId voice)
{
    std::lock_guard lock(_lock);
    if (Voice* v = Find(voice))
        v->Finished = true;
}

void AudioMixer::StopAll()
{
    std::lock_guard lock(_lock);
    for (auto& v : _voices)
        v.Finished = true;
}

void AudioMixer::SetVoiceVolume(VoiceId voice, float volume)
{
    std::lock_guard lock(_lock);
    if (Voice* v = Find(voice))
        v->Volume = std::max(volume, 0.0f);
}

bool AudioMixer::IsPlaying(VoiceId voice) const
{
    std::lock_guard lock(_lock);
    const Voice* v = Find(voice);
    return v && !v->Finished;
}

double AudioMixer::VoiceTime(VoiceId voice) const
{
    std::lock_guard lock(_lock);
    const Voice* v = Find(voice);
    return v && !v->Finished ? v->Position / v->Clip->Frequency() : 0.0;
}

int AudioMixer::PlayingCount() const
{
    std::lock_guard lock(_lock);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.Finished; }));
}

float AudioMixer::TargetGain(const Voice& voice) const
{
    float gain = voice.Volume * DbToGain(_groupDb[Index(AudioGroup::Master)]);
    if (voice.Group != AudioGroup::Master)
        gain *= DbToGain(_groupDb[Index(voice.Group)]);
    return gain;
}

void AudioMixer::Mix(float* out, int frames)
{
    if (frames <= 0)
        return;
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    std::lock_guard lock(_lock);
    for (auto& v : _voices) {
        if (v.Finished)
            continue;
        if (!v.Samples) {
            // Rendering here would hold the lock, and with it the main thread, for as long as it
            // takes: a voice whose clip renders elsewhere waits, silent, at its start.
            if (v.WaitsForSamples && !v.Clip->IsPrepared())
                continue;
            // A clip nobody prepared renders here, once (tests mixing by hand).
            v.Samples = v.Clip->Samples().data();
        }
        const float target = TargetGain(v);
        const float start = v.Gain < 0 ? target : v.Gain;
        const int ramp = std::min(frames, RampFrames);
        const auto count = static_cast<double>(v.Count);
        for (int f = 0; f < frames; ++f) {
            if (v.Position >= count) {
                if (!v.Loop) {
                    v.Finished = true;
                    break;
                }
                v.Position = std::fmod(v.Position, count);
            }
            const auto index = static_cast<std::size_t>(v.Position);
            const auto frac = static_cast<float>(v.Position - static_cast<double>(index));
            const float a = v.Samples[index];
            const float b = index + 1 < v.Count ? v.Samples[index + 1] : (v.Loop ? v.Samples[0] : 0.0f);
            const float gain = f < ramp ? start + (target - start) * static_cast<float>(f + 1) / static_cast<float>(ramp) : target;
            const float s = (a + (b - a) * frac) * gain;
            out[2 * f] += s;
            out[2 * f + 1] += s;
            v.Position += v.Step;
        }
        v.Gain = target;
    }
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(int frames)
{
    if (frames <= 0)
        return;
    std::lock_guard lock(_lock);
    for (auto& v : _voices) {
        if (v.Finished)
            continue;
        v.Gain = TargetGain(v);
        v.Position += v.Step * frames;
        const auto count = static_cast<double>(v.Count);
        if (v.Position >= count) {
            if (v.Loop)
                v.Position = std::fmod(v.Position, count);
            else
                v.Finished = true;
        }
    }
}

void AudioMixer::CollectFinished()
{
    std::vector<std::shared_ptr<const AudioClip>> released;
    {
        std::lock_guard lock(_lock);
        DropFinished(released);
    }
}

void AudioMixer::DropFinished(std::vector<std::shared_ptr<const AudioClip>>& released)
{
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (it->Finished) {
            released.push_back(std::move(it->Clip));
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice)
{
    for (auto& v : _voices)
        if (v.Id == voice)
            return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const
{
    for (const auto& v : _voices)
        if (v.Id == voice)
            return &v;
    return nullptr;
}

} // namespace civic::engine
