#include "game/media/AudioManager.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/video/VideoClip.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace civic::game {
namespace {

constexpr const char* On = "icon_music_on";
constexpr const char* Off = "icon_music_off";

std::shared_ptr<const engine::VideoClip> Film(double length)
{
    auto clip = std::make_shared<engine::VideoClip>();
    clip->Length = length;
    clip->Cards.push_back(engine::VideoCard{});
    return clip;
}

/// The audio manager as the gameplay scene has it: on the host's mixer, beside a gameplay manager
/// whose video panel it mutes, with the music toggle listening.
struct AudioScene {
    AudioManager* Audio = nullptr;
    SoundToggle* Toggle = nullptr;
    engine::Image* Icon = nullptr;
    VideoPanel* Panel = nullptr;
    engine::VideoPlayer* Player = nullptr;
    engine::GameObject* Surface = nullptr;
    engine::AudioMixer* Mixer = nullptr;
    int StateChanges = 0;

    float MusicLevel() const { return Mixer->GetFloat(AudioManager::MusicVolumeParam).value(); }
    const std::string& IconShown() const { return Icon->Sprite(); }

    /// `levelAtCreation` is what the mixer holds when the manager wakes.
    static std::unique_ptr<AudioScene> Build(engine::Application& app, float levelAtCreation = 0)
    {
        auto scene = std::make_unique<AudioScene>();
        scene->Mixer = &app.GetSystem<engine::AudioSystem>()->Mixer();
        scene->Mixer->SetFloat(AudioManager::MusicVolumeParam, levelAtCreation);
        app.BeginBatch();
        auto& gameplay = test::MakeGameplayManager(app);

        auto& panelObject = app.CreateGameObject("VideoPanel");
        scene->Player = &panelObject.AddComponent<engine::VideoPlayer>();
        scene->Surface = &app.CreateGameObject("Surface");
        scene->Panel = &panelObject.AddComponent<VideoPanel>();
        scene->Panel->SetVideoPlayer(scene->Player);
        scene->Panel->SetRenderTextureObject(scene->Surface);
        gameplay.SetVideoPanel(scene->Panel);

        auto& audioObject = app.CreateGameObject("AudioManager");
        auto& source = audioObject.AddComponent<engine::AudioSource>();
        scene->Audio = &audioObject.AddComponent<AudioManager>();
        scene->Audio->SetMusicMixer(scene->Mixer);
        scene->Audio->SetAudioSource(&source);

        auto& toggleObject = app.CreateGameObjectWith<engine::RectTransform>("SoundToggle");
        scene->Icon = &toggleObject.AddComponent<engine::Image>();
        scene->Toggle = &toggleObject.AddComponent<SoundToggle>();
        scene->Toggle->SetIcon(scene->Icon);
        scene->Toggle->SetOn(On);
        scene->Toggle->SetOff(Off);
        app.EndBatch();
        app.StepFrames(1);
        scene->Audio->StateChanged().Add(engine::Delegate<void()>([s = scene.get()] { ++s->StateChanges; }));
        return scene;
    }
};

TEST(AudioManager, CreationAppliesTheSavedChoiceAndTheToggleSwitchesBack)
{
    const struct {
        const char* What;
        std::optional<bool> Saved;
        float LevelAtCreation;
        float LevelAfterCreation;
        const char* IconAfterCreation;
        float LevelAfterToggle;
    } cases[] = {
        {"nothing saved", std::nullopt, -6, -6, On, -80},
        {"saved as unmuted", false, 0, 0, On, -80},
        {"saved as muted", true, -6, -80, Off, -6},
        // The mixer was already silent when the manager woke (left so by a film, say).
        {"muted over a silent mixer", true, -80, -80, Off, 0},
    };
    for (const auto& c : cases) {
        test::TestApp app;
        if (c.Saved)
            SaveManager::SetMusicSettings(*c.Saved);
        auto scene = AudioScene::Build(app.App(), c.LevelAtCreation);
        EXPECT_EQ(scene->Audio->IsMusicMuted(), c.Saved.value_or(false)) << c.What;
        EXPECT_FLOAT_EQ(scene->MusicLevel(), c.LevelAfterCreation) << c.What;
        EXPECT_EQ(scene->IconShown(), c.IconAfterCreation) << c.What;
        EXPECT_EQ(scene->Player->GetDirectAudioMute(0), c.Saved.value_or(false)) << c.What << ": the film's sound follows";

        scene->Toggle->OnCLick();
        EXPECT_FLOAT_EQ(scene->MusicLevel(), c.LevelAfterToggle) << c.What;
        EXPECT_EQ(scene->Audio->IsMusicMuted(), !c.Saved.value_or(false)) << c.What;
        EXPECT_EQ(SaveManager::IsMusicMuted(), !c.Saved.value_or(false)) << c.What;
        EXPECT_EQ(scene->IconShown(), c.Saved.value_or(false) ? On : Off) << c.What;
        EXPECT_EQ(scene->StateChanges, 1) << c.What;
    }
}

TEST(AudioManager, MutedMusicStaysMutedAfterARestart)
{
    test::TestApp first;
    auto scene = AudioScene::Build(first.App());
    scene->Toggle->OnCLick();
    ASSERT_TRUE(scene->Audio->IsMusicMuted());
    scene.reset();
    const auto folder = first.DataFolder();
    first.Close();

    test::TestApp second({}, folder);
    auto again = AudioScene::Build(second.App());
    EXPECT_TRUE(again->Audio->IsMusicMuted());
    EXPECT_FLOAT_EQ(again->MusicLevel(), AudioManager::MutedVolume);
    EXPECT_EQ(again->IconShown(), Off);
    again->Toggle->OnCLick();
    EXPECT_FLOAT_EQ(again->MusicLevel(), 0) << "the new run's mixer level, read at creation";
}

TEST(AudioManager, TemporaryMuteNeitherSavesNorTells)
{
    test::TestApp app;
    auto scene = AudioScene::Build(app.App(), -6);
    scene->Audio->TemporarilyMuteMusic();
    EXPECT_FLOAT_EQ(scene->MusicLevel(), -80);
    EXPECT_FALSE(scene->Audio->IsMusicMuted());
    EXPECT_FALSE(SaveManager::IsMusicMuted());
    EXPECT_EQ(scene->StateChanges, 0);
    EXPECT_EQ(scene->IconShown(), On);
    scene->Audio->RestoreMusicVolume();
    EXPECT_FLOAT_EQ(scene->MusicLevel(), -6);

    // A level remembered while silent by other means never brings silence back.
    scene->Mixer->SetFloat(AudioManager::MusicVolumeParam, -80);
    scene->Audio->TemporarilyMuteMusic();
    scene->Audio->RestoreMusicVolume();
    EXPECT_FLOAT_EQ(scene->MusicLevel(), 0);
    EXPECT_FLOAT_EQ(scene->Audio->MusicVolume(), 0) << "stored as 0";
}

TEST(AudioManager, AFilmPlayedWhileMutedLeavesTheMusicMuted)
{
    test::TestApp app;
    auto scene = AudioScene::Build(app.App(), -6);
    scene->Audio->MuteMusic();
    scene->Panel->PlayVideo(Film(1));
    EXPECT_TRUE(scene->Player->GetDirectAudioMute(0)) << "a player who muted the music hears no film either";
    app->StepFrames(70);
    EXPECT_FALSE(scene->Panel->IsPlaying());
    EXPECT_TRUE(scene->Audio->IsMusicMuted());
    EXPECT_FLOAT_EQ(scene->MusicLevel(), -80);
    scene->Audio->UnmuteMusic();
    EXPECT_FLOAT_EQ(scene->MusicLevel(), -6);
}

TEST(AudioManager, InterfaceSoundsPlayOnTheSourceAndNothingWithoutOne)
{
    test::TestApp app;
    auto scene = AudioScene::Build(app.App());
    engine::SoundDescription click;
    click.Length = 0.2;
    click.Notes.push_back(engine::SynthNote{});
    auto clip = std::make_shared<const engine::AudioClip>(click);
    scene->Audio->SetButtonAudioClip(clip);
    scene->Audio->SetCoinsAudioClip(clip);
    scene->Audio->SetGemsAudioClip(clip);
    auto* source = scene->Audio->AudioSource();
    scene->Audio->PlayBuyCoins();
    EXPECT_EQ(source->PlayingOneShots(), 2) << "the click and the coins";
    scene->Audio->PlayGemCollect();
    scene->Audio->PlayButtonClick();
    EXPECT_EQ(source->PlayingOneShots(), 4);
    app->StepFrames(15);
    EXPECT_EQ(source->PlayingOneShots(), 0);

    scene->Audio->SetAudioSource(nullptr);
    scene->Audio->PlayButtonClick(); // nothing to play on, nothing happens
    scene->Audio->SetMusicMixer(nullptr);
    scene->Audio->ToggleMusic();
    EXPECT_FALSE(scene->Audio->IsMusicMuted()) << "without a mixer the music switch does nothing";
}

TEST(VideoPanel, IntroPlaysOverTheGameAndItsEndBringsTheMusicBack)
{
    test::TestApp app;
    auto scene = AudioScene::Build(app.App(), -6);
    EXPECT_FALSE(scene->Surface->ActiveSelf()) << "hidden until a film plays";
    EXPECT_DOUBLE_EQ(scene->Panel->PlayIntroVideo(), 0) << "no intro, nothing to wait for";

    scene->Panel->SetIntroVideo(Film(2.5));
    EXPECT_DOUBLE_EQ(scene->Panel->PlayIntroVideo(), 2.5);
    EXPECT_TRUE(scene->Surface->ActiveSelf());
    EXPECT_TRUE(scene->Panel->IsPlaying());
    EXPECT_FLOAT_EQ(scene->MusicLevel(), -80);
    EXPECT_FALSE(scene->Audio->IsMusicMuted());

    app->StepFrames(160);
    EXPECT_FALSE(scene->Panel->IsPlaying());
    EXPECT_FALSE(scene->Surface->ActiveSelf());
    EXPECT_FLOAT_EQ(scene->MusicLevel(), -6);

    // Skipping ends it the same way.
    scene->Panel->PlayIntroVideo();
    app->StepFrames(10);
    scene->Panel->StopVideo();
    EXPECT_FALSE(scene->Panel->IsPlaying());
    EXPECT_FALSE(scene->Surface->ActiveSelf());
    EXPECT_FLOAT_EQ(scene->MusicLevel(), -6);
}

TEST(VideoPanel, UnlockFilmIsChosenByTheFractionsGuid)
{
    test::TestApp app;
    auto scene = AudioScene::Build(app.App());
    auto recycling = test::MakeFraction("Recycling", "f1000000000000000000000000000001");
    auto police = test::MakeFraction("Police", "f2000000000000000000000000000002");
    auto fire = test::MakeFraction("Fire", "f3000000000000000000000000000003");
    auto recyclingFilm = Film(2);
    auto policeFilm = Film(3);
    auto secondPoliceFilm = Film(4);
    scene->Panel->SetData({{recycling, recyclingFilm}, {police, policeFilm}, {police, secondPoliceFilm}});

    // Another asset with the police GUID is the police fraction.
    auto policeAgain = test::MakeFraction("Police (copy)", "f2000000000000000000000000000002");
    scene->Panel->PlayUnlockVideo(policeAgain.get());
    EXPECT_EQ(scene->Player->Clip(), policeFilm) << "the first entry of the fraction";
    scene->Panel->StopVideo();

    for (const FractionConfig* none : {static_cast<const FractionConfig*>(fire.get()), static_cast<const FractionConfig*>(nullptr)}) {
        scene->Panel->PlayUnlockVideo(none);
        EXPECT_FALSE(scene->Panel->IsPlaying());
        EXPECT_FALSE(scene->Surface->ActiveSelf());
        EXPECT_FLOAT_EQ(scene->MusicLevel(), 0);
    }
}

} // namespace
} // namespace civic::game
