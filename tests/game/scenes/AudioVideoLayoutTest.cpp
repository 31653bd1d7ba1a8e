/*
 * Runs the gameplay scene on the real content folder and checks how films, music and touches
 * affect one another. A film silences the music through the mixer without touching the player's
 * own mute setting, and its end lifts only its own silence. Both tests go through Start, and
 * progress that should shape the opening has to be saved before that call.
 */
#include "support/TestApp.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/video/VideoClip.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/media/AudioManager.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/media/VideoPanel.hpp"
#include "game/input/CanvasRaycaster.hpp"
#include "game/scenes/AudioVideoLayout.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/Zone.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace civic::game {
namespace {

class AudioVideoLayoutTest : public test::AppTest {
protected:
    // Called by each test and not from SetUp, so a test can write its save first.
    void Start()
    {
        auto loaded = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
        ASSERT_TRUE(loaded.Succeeded());
        // Scene and test share this one database, so clips can be compared by pointer and not by
        // name.
        content = std::make_shared<const ContentDatabase>(std::move(*loaded.Database));
        GameplayScene::Register(App(), content);
        App().LoadSceneNow(GameplaySceneIndex);
        Frames(2);
    }

    std::shared_ptr<const ContentDatabase> content;
};

TEST_F(AudioVideoLayoutTest, FirstLaunchPlaysTheIntroOverTheCityWithTheMusicHeldBack)
{
    Start();
    auto* panel = GameplayManager::Instance()->VideoPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->VideoPlayer()->Clip(), content->Media.IntroVideo);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_TRUE(panel->RenderTextureObject()->ActiveInHierarchy());
    // The film covers the screen: a touch anywhere lands on it, not on the city or the HUD.
    const auto* raycaster = CanvasRaycaster::Instance();
    EXPECT_TRUE(raycaster->IsPointerOverUI({540, 960, 0}));
    EXPECT_TRUE(raycaster->IsPointerOverUI({100, 1700, 0}));

    auto* audio = AudioManager::Instance();
    ASSERT_TRUE(audio && audio->MusicMixer());
    EXPECT_FALSE(audio->IsMusicMuted());
    // The player's setting says unmuted while the mixer is at the muted level: the film's hold is
    // kept apart from the saved choice.
    EXPECT_FLOAT_EQ(audio->MusicMixer()->GetFloat("MusicVolume").value(), AudioManager::MutedVolume);
    auto* music = App().Find("Music")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(music->IsPlaying()) << "the music runs from the start, held silent under the film";

    // The extra tenth of a second carries the clock past the end of the clip.
    App().StepSeconds(content->Media.IntroVideo->Length + 0.1);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(panel->RenderTextureObject()->ActiveInHierarchy());
    // The mixer value 0 is the audible level; the muted one is -80.
    EXPECT_FLOAT_EQ(audio->MusicMixer()->GetFloat("MusicVolume").value(), 0);
    // The same point was covered during the film, so this shows that touches reach the city again.
    EXPECT_FALSE(raycaster->IsPointerOverUI({540, 960, 0}));
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioVideoLayoutTest, BuyingAStationPlaysItsFractionsFilmAndTheToggleMutes)
{
    // Without this the intro would be playing and the panel would not be free for the station's
    // film.
    SaveManager::SetFirstTimePassed();
    Start();
    auto* gameplay = GameplayManager::Instance();
    auto* panel = gameplay->VideoPanel();
    EXPECT_FALSE(panel->IsPlaying()) << "no intro after the first launch";

    StationPlace* station = gameplay->Zones().front()->StationPlace();
    gameplay->StationPanel()->SetData(*station, false);
    ASSERT_TRUE(gameplay->StationPanel()->OnUnlockButtonPressed());
    ASSERT_TRUE(panel->IsPlaying());
    const auto* film = panel->VideoPlayer()->Clip().get();
    EXPECT_EQ(film, content->Media.FindVideo("unlock_recycling").get());

    auto* toggleObject = App().Find("SoundToggle");
    ASSERT_TRUE(toggleObject);
    auto* toggle = toggleObject->GetComponent<SoundToggle>();
    ASSERT_TRUE(toggle && toggle->Icon());
    EXPECT_EQ(toggle->Icon()->Sprite(), AudioVideoLayout::MusicOnSprite);
    // Invoked on the button itself, so the touch-blocking film plays no part.
    toggleObject->GetComponent<engine::Button>()->OnClick().Invoke();
    EXPECT_TRUE(AudioManager::Instance()->IsMusicMuted());
    EXPECT_EQ(toggle->Icon()->Sprite(), AudioVideoLayout::MusicOffSprite);
    EXPECT_TRUE(panel->VideoPlayer()->GetDirectAudioMute(0)) << "the film's sound goes with the music";

    // Part of the film may have run already, so its full length plus a margin is enough to end it.
    App().StepSeconds(panel->VideoPlayer()->Length() + 0.1);
    EXPECT_FALSE(panel->IsPlaying());
    // Compare the first test, where the end of the film brings the volume back to 0; here the
    // player muted in the meantime, so it must stay at -80.
    EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicMixer()->GetFloat("MusicVolume").value(), -80)
        << "the film's end leaves the player's mute alone";
}

} // namespace
} // namespace civic::game
