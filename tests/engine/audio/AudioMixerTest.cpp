#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace civic::engine {
namespace {

SoundDescription Chord(double seconds)
{
    SoundDescription d;
    d.Name = "chord";
    d.Length = seconds;
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        SynthNote note;
        note.Duration = seconds / 2;
        note.Frequency = 220.0f * static_cast<float>(1 + static_cast<int>(wave));
        note.EndFrequency = note.Frequency * 1.5f;
        note.Wave = wave;
        note.Gain = 0.3f;
        d.Notes.push_back(note);
    }
    return d;
}

std::shared_ptr<const AudioClip> Clip(double seconds) { return std::make_shared<const AudioClip>(Chord(seconds)); }

float Peak(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(AudioSynth, SameDescriptionGivesTheSameSamples)
{
    const auto a = AudioSynth::Render(Chord(0.5));
    const auto b = AudioSynth::Render(Chord(0.5));
    ASSERT_EQ(a.size(), 24000u);
    EXPECT_EQ(a, b) << "noise included, rendering never varies";
    EXPECT_GT(Peak(a), 0.1f);
    EXPECT_LE(Peak(a), 1.0f);
    // The tones are held for half the length and released in 0.05 s: the rest is silence.
    EXPECT_EQ(Peak({a.begin() + 14500, a.end()}), 0.0f);

    SoundDescription other = Chord(0.5);
    other.Notes[0].Frequency = 330;
    EXPECT_NE(AudioSynth::Render(other), a);
}

TEST(AudioSynth, LoopTailsFoldBackOntoTheStart)
{
    SoundDescription loop;
    loop.Length = 0.1;
    loop.WrapTail = true;
    SynthNote late;
    late.Start = 0.08;
    late.Duration = 0.05;
    late.Shape = {0, 0, 1, 0};
    loop.Notes.push_back(late);
    const auto samples = AudioSynth::Render(loop);
    ASSERT_EQ(samples.size(), 4800u);
    EXPECT_GT(Peak({samples.begin(), samples.begin() + 1000}), 0.1f) << "the part past the end sounds at the start";
    loop.WrapTail = false;
    const auto unwrapped = AudioSynth::Render(loop);
    EXPECT_EQ(Peak({unwrapped.begin(), unwrapped.begin() + 1000}), 0.0f);
}

TEST(AudioMixer, ExposedLevelsAreDecibelsAndMinus80IsSilence)
{
    AudioMixer mixer;
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 0.0f);
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", -3));
    EXPECT_EQ(mixer.GetFloat("NoSuchVolume"), std::nullopt);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -200));
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), AudioMixer::SilentDb) << "clamped";

    const struct {
        float Db;
        float Gain;
    } levels[] = {{0, 1}, {-6.0206f, 0.5f}, {-80, 0}, {-79.9f, 1.0116e-4f}, {6.0206f, 2}};
    for (const auto& l : levels)
        EXPECT_NEAR(AudioMixer::DbToGain(l.Db), l.Gain, 1e-5f) << l.Db;
}

TEST(AudioMixer, MusicAtMinus80OutputsSilenceWhileEffectsStillSound)
{
    AudioMixer mixer;
    const auto music = mixer.Play(Clip(1), AudioGroup::Music, 1, true);
    std::vector<float> block(2 * 1024);
    mixer.Mix(block.data(), 1024);
    EXPECT_GT(Peak(block), 0.05f);

    mixer.SetFloat("MusicVolume", -80);
    mixer.Mix(block.data(), 1024);
    EXPECT_LT(std::abs(block[2 * 1023]), 1e-6f) << "the level glides down within the block";
    mixer.Mix(block.data(), 1024);
    EXPECT_EQ(Peak(block), 0.0f) << "silence, exactly";
    EXPECT_TRUE(mixer.IsPlaying(music)) << "muted music keeps its place";

    mixer.Play(Clip(0.2), AudioGroup::Effects, 1, false);
    mixer.Mix(block.data(), 1024);
    EXPECT_GT(Peak(block), 0.05f);

    mixer.SetFloat("MasterVolume", -80);
    mixer.Mix(block.data(), 1024);
    mixer.Mix(block.data(), 1024);
    EXPECT_EQ(Peak(block), 0.0f);
}

TEST(AudioMixer, OneShotsEndLoopsWrapAndFullVoicesMakeRoom)
{
    AudioMixer mixer;
    const auto shot = mixer.Play(Clip(0.1), AudioGroup::Effects, 1, false);
    const auto loop = mixer.Play(Clip(0.1), AudioGroup::Music, 1, true);
    mixer.Advance(4000);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    mixer.Advance(1000);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_NEAR(mixer.VoiceTime(loop), 200.0 / 48000, 1e-9);
    mixer.CollectFinished();
    EXPECT_EQ(mixer.PlayingCount(), 1);

    std::vector<AudioMixer::VoiceId> shots;
    for (int i = 0; i < AudioMixer::MaxVoices + 3; ++i)
        shots.push_back(mixer.Play(Clip(1), AudioGroup::Effects, 1, false));
    EXPECT_EQ(mixer.PlayingCount(), AudioMixer::MaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "the music is never the voice that makes room";
    EXPECT_FALSE(mixer.IsPlaying(shots.front())) << "the oldest one-shot made room";
    EXPECT_TRUE(mixer.IsPlaying(shots.back()));
    EXPECT_EQ(mixer.Play(nullptr, AudioGroup::Effects, 1, false), 0u);
}

TEST(AudioMixer, AVoiceWaitingForItsSamplesStaysSilentAtItsStartUntilTheyAreRendered)
{
    AudioMixer mixer;
    const auto clip = Clip(0.5);
    mixer.Play(clip, AudioGroup::Music, 1, true, true);
    std::vector<float> out(2 * 512);
    mixer.Mix(out.data(), 512);
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_FALSE(clip->IsPrepared()) << "the mix leaves the rendering to whoever started it";

    clip->Prepare();
    mixer.Mix(out.data(), 512);
    EXPECT_GT(Peak(out), 0.0f);
    // It starts from its first sample: the mix of the same clip started fresh gives the same sound.
    AudioMixer fresh;
    fresh.Play(clip, AudioGroup::Music, 1, true);
    std::vector<float> expected(2 * 512);
    fresh.Mix(expected.data(), 512);
    EXPECT_EQ(out, expected);
}

/// A sound device that takes whatever is mixed and plays it nowhere; the tests mix by hand.
class SilentRealDevice : public AudioDevice {
public:
    bool IsNull() const override { return false; }
    int SampleRate() const override { return 48000; }
    std::string Name() const override { return "test"; }
    void SetPaused(bool) override {}
};

class RealSoundPlatform : public HeadlessPlatform {
public:
    std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer&, std::string*) override
    {
        return std::make_unique<SilentRealDevice>();
    }
};

TEST(AudioSystem, WithASoundDeviceShortClipsRenderAtOnceAndLongOnesOnAWorker)
{
    test::TempDir dir;
    ApplicationOptions options;
    options.DataFolder = dir.Path();
    Application app(options, std::make_unique<RealSoundPlatform>());
    auto& audio = *app.GetSystem<AudioSystem>();

    const auto click = Clip(0.1);
    ASSERT_NE(audio.Play(click, AudioGroup::Effects, 1, false), 0u);
    EXPECT_TRUE(audio.HasSoundDevice());
    EXPECT_TRUE(click->IsPrepared());

    const auto music = Clip(AudioSystem::BackgroundRenderSeconds * 3);
    ASSERT_NE(audio.Play(music, AudioGroup::Music, 1, true), 0u);
    // The worker finishes on its own; the music joins the mix once it has.
    for (int i = 0; i < 500 && !music->IsPrepared(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(music->IsPrepared());
    audio.Mixer().SetFloat("EffectsVolume", -80);
    std::vector<float> out(2 * 4096);
    for (int i = 0; i < 4; ++i)
        audio.Mixer().Mix(out.data(), 4096);
    EXPECT_GT(Peak(out), 0.0f) << "the music sounds with the effects silenced";
    app.StepFrames(1);
}

/// A platform whose sound device never opens, as on a machine without a sound card.
class NoSoundPlatform : public HeadlessPlatform {
public:
    std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer&, std::string* error) override
    {
        *error = "no card";
        return nullptr;
    }
};

TEST(AudioSystem, WithoutASoundDeviceSoundsStillRunTheirLengthInFrameTime)
{
    for (const bool deviceFails : {false, true}) {
        LogCapture log;
        test::TempDir dir;
        ApplicationOptions options;
        options.DataFolder = dir.Path();
        std::unique_ptr<Platform> platform = deviceFails ? std::make_unique<NoSoundPlatform>()
                                                         : std::make_unique<HeadlessPlatform>();
        Application app(options, std::move(platform));
        auto& source = app.CreateGameObject("Source").AddComponent<AudioSource>();
        app.StepFrames(1);

        const auto clip = Clip(0.5);
        source.PlayOneShot(clip);
        EXPECT_EQ(source.PlayingOneShots(), 1);
        EXPECT_FALSE(app.GetSystem<AudioSystem>()->HasSoundDevice());
        EXPECT_FALSE(clip->IsPrepared()) << "a run without sound never renders";
        app.StepFrames(29);
        EXPECT_EQ(source.PlayingOneShots(), 1);
        app.StepFrames(2);
        EXPECT_EQ(source.PlayingOneShots(), 0) << "over after its half second";

        const auto entries = log.Entries();
        const auto warnings = std::count_if(entries.begin(), entries.end(),
                                            [](const auto& e) { return e.Level == LogLevel::Warning; });
        EXPECT_EQ(warnings, deviceFails ? 1 : 0);
        if (deviceFails) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                     "[Audio] No sound device could be opened (no card); the game plays without sound"));
        }
    }
}

TEST(AudioSource, LoopsUntilStoppedOrDisabled)
{
    test::TestApp app;
    // Set up as scene data is: before the source wakes.
    app->BeginBatch();
    auto& object = app->CreateGameObject("Music");
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(Clip(0.25));
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    source.SetOutputAudioMixerGroup(AudioGroup::Music);
    app->EndBatch();
    app->StepFrames(60);
    EXPECT_TRUE(source.IsPlaying()) << "plays from the start, looping";
    EXPECT_NEAR(source.Time(), 0.0, 0.26);
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
} // namespace civic::engine
