#include "engine/audio/AudioClip.hpp"
#include "engine/video/VideoClip.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace civic::engine {
namespace {

std::shared_ptr<const VideoClip> Film(double length, bool withSound)
{
    auto clip = std::make_shared<VideoClip>();
    clip->Name = "film";
    clip->Length = length;
    clip->Cards.push_back(VideoCard{});
    if (withSound) {
        SoundDescription sound;
        sound.Length = length;
        sound.Notes.push_back(SynthNote{});
        clip->Soundtrack = std::make_shared<const AudioClip>(sound);
    }
    return clip;
}

TEST(VideoPlayer, PlaysItsLengthThenStopsAndTellsOnce)
{
    test::TestApp app;
    auto& player = app->CreateGameObject("Player").AddComponent<VideoPlayer>();
    int ends = 0;
    player.LoopPointReached().Add(Delegate<void(VideoPlayer&)>([&](VideoPlayer& p) {
        EXPECT_EQ(&p, &player);
        ++ends;
    }));
    player.Play();
    EXPECT_FALSE(player.IsPlaying()) << "nothing to play without a clip";

    player.SetClip(Film(1, true));
    EXPECT_DOUBLE_EQ(player.Length(), 1);
    EXPECT_EQ(player.AudioTrackCount(), 1);
    player.Play();
    app->StepFrames(30);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.IsAudioPlaying());
    EXPECT_NEAR(player.Time(), 0.5, 1e-4);
    app->StepFrames(31);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsAudioPlaying());
    EXPECT_EQ(ends, 1);
    app->StepFrames(60);
    EXPECT_EQ(ends, 1);

    // Stopping is not reaching the end.
    player.Play();
    app->StepFrames(10);
    player.Stop();
    app->StepFrames(90);
    EXPECT_EQ(ends, 1);
}

TEST(VideoPlayer, MutedTrackZeroKeepsTheFilmButSilencesItsSound)
{
    test::TestApp app;
    auto& player = app->CreateGameObject("Player").AddComponent<VideoPlayer>();
    player.SetClip(Film(2, true));
    player.SetDirectAudioMute(0, true);
    player.Play();
    app->StepFrames(5);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.GetDirectAudioMute(0));
    EXPECT_FALSE(player.IsAudioPlaying());
    player.SetDirectAudioMute(0, false);
    EXPECT_TRUE(player.IsAudioPlaying()) << "unmuting takes effect at once";
    EXPECT_FALSE(player.GetDirectAudioMute(3));
}

TEST(VideoClip, ElementsComeInByTheirMotionAndFadeWithTheirCard)
{
    VideoCard card;
    card.Start = 1;
    card.Duration = 2;
    card.FadeIn = 0;
    card.FadeOut = 0;
    using Kind = VideoMotion::Kind;
    const struct {
        Kind Enter;
        double Time;
        bool Visible;
        float Alpha;
        Vec2 Offset;
        float Scale;
    } cases[] = {
        {Kind::Fade, 0.5, false, 0, {}, 1},           // before the card
        {Kind::Fade, 1.2, true, 0.5f, {}, 1},          // half way in
        {Kind::Fade, 2.0, true, 1, {}, 1},             // in
        {Kind::SlideLeft, 1.0, false, 0, {420, 0}, 1}, // starts off to the right, unseen
        {Kind::SlideUp, 1.4, true, 1, {0, 0}, 1},      // arrived
        {Kind::Scale, 1.0, false, 0, {}, 0.6f},
        {Kind::None, 1.0, true, 1, {}, 1},
        {Kind::None, 2.85, true, 0.5f, {}, 1}, // the exit fade, 0.3 s before the card ends
        {Kind::None, 3.0, false, 0, {}, 1},    // the card is over
    };
    for (const auto& c : cases) {
        VideoElement element;
        element.Enter = {c.Enter, 0.4f};
        const VideoElementLook look = LookAt(card, element, c.Time);
        EXPECT_EQ(look.Visible, c.Visible) << static_cast<int>(c.Enter) << " at " << c.Time;
        EXPECT_NEAR(look.Alpha, c.Alpha, 1e-4f) << static_cast<int>(c.Enter) << " at " << c.Time;
        EXPECT_NEAR(look.Offset.x, c.Offset.x, 1e-3f);
        EXPECT_NEAR(look.Offset.y, c.Offset.y, 1e-3f);
        EXPECT_NEAR(look.Scale, c.Scale, 1e-4f);
    }
}

} // namespace
} // namespace civic::engine
