#include "support/TestApp.hpp"

#include "engine/animation/SkeletonAnimation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

using namespace civic;
using namespace civic::engine;

namespace {
std::shared_ptr<SkeletonData> Cloud()
{
    auto data = std::make_shared<SkeletonData>();
    data->Name = "cloud";
    data->Sprite = "cloud";
    data->Animations = {{"IDLE", 1.0f, AnimationLook::Bob, 0.05f, 1, Color::White()},
                        {"disapear", 0.5f, AnimationLook::Fade, 0, 1, Color::White()}};
    data->Skins = {{"grey", "cloud_grey", Color::White()}};
    return data;
}
} // namespace

TEST(AnimationState, LoopingEntryCompletesOncePerPlayThrough)
{
    AnimationState state(Cloud());
    int completions = 0;
    auto* entry = state.SetAnimation(0, "IDLE", true);
    ASSERT_NE(entry, nullptr);
    entry->Complete() += [&](TrackEntry&) { ++completions; };
    for (int i = 0; i < 150; ++i)
        state.Update(1.0f / 60);
    EXPECT_EQ(completions, 2);
    EXPECT_NEAR(entry->Progress(), 0.5f, 1e-3);
}

TEST(AnimationState, OneShotCompletesOnceAndHandsOverToTheQueue)
{
    AnimationState state(Cloud());
    int completions = 0;
    auto* shot = state.SetAnimation(0, "disapear", false);
    shot->Complete() += [&](TrackEntry&) { ++completions; };
    state.AddAnimation(0, "IDLE", true);
    for (int i = 0; i < 60; ++i)
        state.Update(1.0f / 60);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "IDLE");
}

TEST(AnimationState, UnknownNamesAreReported)
{
    LogCapture log;
    AnimationState state(Cloud());
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation not found: dance"));

    Skeleton skeleton;
    skeleton.SetData(Cloud());
    EXPECT_THROW(skeleton.SetSkin("pink"), std::invalid_argument);
    EXPECT_NO_THROW(skeleton.SetSkin("grey"));
    EXPECT_EQ(skeleton.Skin()->Sprite, "cloud_grey");
}

TEST(AnimationState, ComponentAdvancesInScaledTime)
{
    test::TestApp app;
    auto& anim = app->CreateGameObject("cloud").AddComponent<SkeletonAnimation>();
    anim.SetSkeletonData(Cloud());
    anim.AnimationState().SetAnimation(0, "disapear", false);
    Time::SetTimeScale(0);
    app->StepFrames(60);
    EXPECT_FALSE(anim.AnimationState().GetCurrent(0)->IsComplete());
    Time::SetTimeScale(1);
    app->StepFrames(31);
    EXPECT_TRUE(anim.AnimationState().GetCurrent(0)->IsComplete());
    EXPECT_NEAR(anim.CurrentPose().Alpha, 0.0f, 1e-4);
}

TEST(AnimationState, LoopsEndOnTheFrameTheWholeNumberOfPlayThroughsGoesUp)
{
    // The rule, step for step: a play-through ends in the step where floor(time / duration) grows.
    std::mt19937 rng(31337);
    for (int round = 0; round < 40; ++round) {
        auto data = std::make_shared<SkeletonData>();
        data->Name = "spin";
        const float duration = std::uniform_real_distribution(0.05f, 3.0f)(rng);
        data->Animations = {{"SPIN", duration, AnimationLook::Bob, 0.05f, 1, Color::White()}};
        AnimationState state(data);
        std::vector<int> ends;
        int step = 0;
        state.SetAnimation(0, "SPIN", true)->Complete() += [&](TrackEntry&) { ends.push_back(step); };
        std::vector<int> expected;
        float time = 0;
        for (step = 0; step < 2000; ++step) {
            // Mostly frame steps; now and then one far longer, or none at all.
            float dt = std::uniform_real_distribution(0.0f, 1.0f / 20)(rng);
            if (step % 97 == 0)
                dt = std::uniform_real_distribution(0.0f, 3 * duration)(rng);
            if (step % 89 == 0)
                dt = 0;
            const float before = time;
            time += dt;
            if (std::floor(time / duration) > std::floor(before / duration))
                expected.push_back(step);
            state.Update(dt);
        }
        ASSERT_EQ(ends, expected) << "duration " << duration;
    }
}

TEST(AnimationState, EntriesKeepTheirTimeOnAndOffTheFirstTrack)
{
    // Track 0's current entry is stepped on a shorter way than the others; both must agree with
    // the plain sum of the steps, and the entry must keep its time once it leaves the track.
    AnimationState state(Cloud());
    auto* shot = state.SetAnimation(0, "disapear", false);
    auto* other = state.SetAnimation(1, "disapear", false);
    float expected = 0;
    for (int i = 0; i < 40; ++i) {
        state.Update(1.0f / 60);
        expected += 1.0f / 60;
    }
    EXPECT_EQ(shot->TrackTime(), expected);
    EXPECT_EQ(other->TrackTime(), expected);
    EXPECT_TRUE(shot->IsComplete());

    // Queued after the one-shot has ended: the next step hands over, and the ended entry still
    // tells its own time to its End listeners.
    float timeAtEnd = -1;
    shot->End() += [&](TrackEntry& ended) { timeAtEnd = ended.TrackTime(); };
    auto* idle = state.AddAnimation(0, "IDLE", true);
    state.Update(1.0f / 60);
    expected += 1.0f / 60;
    EXPECT_EQ(timeAtEnd, expected);
    ASSERT_EQ(state.GetCurrent(0), idle);
    EXPECT_EQ(idle->TrackTime(), 0.0f);
    state.Update(0.25f);
    EXPECT_EQ(idle->TrackTime(), 0.25f);
    EXPECT_EQ(other->TrackTime(), expected + 0.25f);
}
