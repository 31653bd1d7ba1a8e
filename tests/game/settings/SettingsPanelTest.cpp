/*
 * Runs the settings panel inside the real gameplay scene and checks each choice in two places: the
 * system it steers (mixer levels, frame pacing, camera, number labels) and the settings store that
 * keeps it. The fixture loads the content, marks the first launch and the tutorial as passed,
 * starts the scene and looks up the panel and the statistics tracker. Tests then call the panel
 * directly, step frames where an effect needs them, and sometimes reload the scene to see what is
 * read back. After a reload the two pointers must be looked up again before they are used.
 */
#include "support/TestApp.hpp"

#include "engine/SaveBackups.hpp"
#include "engine/SaveCode.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/camera/WorldMapCameraController.hpp"
#include "game/camera/WorldMapCameraPinchZoom.hpp"
#include "game/camera/WorldData.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/economy/Wallets.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/hud/TopPanelUI.hpp"
#include "game/media/AudioManager.hpp"
#include "game/media/SoundToggle.hpp"
#include "game/save/DevicePreferences.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/settings/SettingsPanel.hpp"
#include "game/settings/StatisticsPanel.hpp"
#include "game/settings/StatisticsTracker.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace civic::game {
namespace {

/// The gameplay scene on a save past its first launch, with the settings panel found.
class SettingsPanelTest : public test::AppTest {
protected:
    void SetUp() override
    {
        auto loaded = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
        ASSERT_TRUE(loaded.Succeeded());
        // Both flags are set before the scene loads, so its objects already find a returning
        // player when they start.
        SaveManager::SetFirstTimePassed();
        SaveManager::SetTutorialPassed();
        RegisterGameScenes(App(), std::make_shared<const ContentDatabase>(std::move(*loaded.Database)));
        App().LoadSceneNow(GameplaySceneIndex);
        Frames(2);
        Find();
    }

    // Called from SetUp and again after each scene reload, because the objects behind the old
    // pointers belong to the scene that was left.
    void Find()
    {
        panel = App().FindObjectOfType<SettingsPanel>(true);
        tracker = App().FindObjectOfType<StatisticsTracker>(true);
        ASSERT_TRUE(panel && tracker);
    }

    engine::AudioMixer& Mixer() { return *AudioManager::Instance()->MusicMixer(); }
    engine::SettingsStore& Store() { return App().Settings(); }

    SettingsPanel* panel = nullptr;
    StatisticsTracker* tracker = nullptr;
};

TEST_F(SettingsPanelTest, TheHudButtonOpensThePanelAndItsDefaultsChangeNothing)
{
    auto* button = App().Find("SettingsButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->ActiveInHierarchy());
    EXPECT_FALSE(panel->IsOpen());
    button->GetComponent<engine::Button>()->OnClick().Invoke();
    EXPECT_TRUE(panel->IsOpen());
    // The defaults: full volumes (the mixer's own levels), the saver on, motion and notation as ever.
    EXPECT_FLOAT_EQ(*Mixer().GetFloat(AudioManager::MusicVolumeParam), 0);
    // The mixer levels are in decibels, so 0 stands for full volume and not for silence.
    EXPECT_FLOAT_EQ(*Mixer().GetFloat(AudioManager::EffectsVolumeParam), 0);
    EXPECT_TRUE(App().FramePacing().Enabled());
    EXPECT_FALSE(App().ReducedMotion());
    EXPECT_EQ(NumberFormatter::StringFormat(2.5e9), "2.5b");
    // Opening the panel must not write the defaults: a key in the store would mean that the player
    // has made a choice.
    EXPECT_FALSE(Store().HasKey(DevicePreferences::MusicVolumeKey));
    panel->Close();
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(SettingsPanelTest, EveryChoiceIsStoredAndAppliedAtOnce)
{
    auto* toggle = App().FindObjectOfType<SoundToggle>(true);
    ASSERT_TRUE(toggle);

    panel->SetMusicVolume(0.5f);
    // Half volume in decibels is 20 * log10(0.5) = -6.02.
    EXPECT_NEAR(*Mixer().GetFloat(AudioManager::MusicVolumeParam), -6.02f, 0.01f);
    EXPECT_FLOAT_EQ(Store().GetFloat(DevicePreferences::MusicVolumeKey), 0.5f);
    // A volume of 0 is the music switch off, and the switch's icon says so.
    panel->SetMusicVolume(0);
    EXPECT_TRUE(AudioManager::Instance()->IsMusicMuted());
    EXPECT_EQ(toggle->Icon()->Sprite(), toggle->Off());
    EXPECT_EQ(SaveManager::IsMusicMuted(), true);
    // The switch turned back on plays at the volume from before.
    toggle->OnCLick();
    EXPECT_FALSE(AudioManager::Instance()->IsMusicMuted());
    EXPECT_NEAR(*Mixer().GetFloat(AudioManager::MusicVolumeParam), -6.02f, 0.01f);
    EXPECT_NEAR(DevicePreferences::MusicVolume(), 0.5f, 1e-4f);

    panel->SetSoundVolume(0.25f);
    // A quarter volume is 20 * log10(0.25) = -12.04 dB, twice the drop of a half.
    EXPECT_NEAR(*Mixer().GetFloat(AudioManager::EffectsVolumeParam), -12.04f, 0.01f);

    panel->ToggleBatterySaver();
    EXPECT_FALSE(App().FramePacing().Enabled());
    // The fallback of -1 tells a stored 0 (saver off) from a key that was not written at all.
    EXPECT_EQ(Store().GetInt(DevicePreferences::BatterySaverKey, -1), 0);

    panel->ToggleReducedMotion();
    EXPECT_TRUE(App().ReducedMotion());
    // A camera pan now starts at its goal.
    auto* camera = WorldMapCameraPinchZoom::Instance();
    auto* controller = WorldMapCameraController::Instance();
    ASSERT_TRUE(camera && controller && controller->WorldData());
    const engine::Vec3 start = controller->WorldData()->TravelCameraPosition;
    camera->LookAtPositionSmooth(start, start - engine::Vec3{4, 3, 0}, 2, engine::Ease::Linear);
    Frames(2);
    // Two frames are far too few for a gradual pan, so a position here that already matches the
    // one 150 frames later means the camera jumped.
    const engine::Vec3 early = controller->WorldData()->TravelCameraPosition;
    Frames(150);
    const engine::Vec3 end = controller->WorldData()->TravelCameraPosition;
    EXPECT_NEAR(early.x, end.x, 1e-4f);
    EXPECT_NEAR(early.y, end.y, 1e-4f);
    // Without this check a camera that did not move at all would pass too, since its early and end
    // positions would also be equal.
    EXPECT_GT(std::abs(end.x - start.x) + std::abs(end.y - start.y), 1) << "the camera went to the pan's goal";

    // The amounts already on screen change with the notation, not at their next change.
    auto* top = App().FindObjectOfType<TopPanelUI>(true);
    ASSERT_TRUE(top && top->GemsItemUI() && top->GemsItemUI()->CurrencyAmountText());
    // Adding the difference brings the balance to 2.5e9 whatever the save started with.
    Wallets::Instance()->AddUnsavedGems(2.5e9 - Wallets::Instance()->Gems().Amount());
    Frames(1);
    EXPECT_EQ(top->GemsItemUI()->CurrencyAmountText()->GetText(), "2.5b");
    panel->ToggleNotation();
    EXPECT_EQ(NumberFormatter::StringFormat(2.5e9), "2.5e9");
    // No frame is stepped after the toggle, so the label must have been rewritten within the call
    // itself.
    EXPECT_EQ(top->GemsItemUI()->CurrencyAmountText()->GetText(), "2.5e9");

    // A new start reads every choice back.
    App().LoadScene(GameplaySceneIndex);
    Frames(2);
    Find();
    EXPECT_NEAR(*Mixer().GetFloat(AudioManager::EffectsVolumeParam), -12.04f, 0.01f);
    EXPECT_FALSE(App().FramePacing().Enabled());
    EXPECT_TRUE(App().ReducedMotion());
}

TEST_F(SettingsPanelTest, ACopiedCodeComesBackWholeAfterConfirmation)
{
    Wallets::Instance()->SetCashAmount(1234);
    Wallets::Instance()->AddGems(7);
    // One frame passes between changing the wallets and copying, so the code is taken from a store
    // that has caught up with them.
    Frames(1);
    panel->CopySaveCode();
    EXPECT_EQ(panel->Message(), SettingsPanel::CopiedMessage);
    const auto code = App().Display().ClipboardText();
    ASSERT_TRUE(code && code->starts_with("CIVIC-SAVE.1."));
    const auto saved = engine::SaveCode::Decode(*code).Save;
    ASSERT_TRUE(saved);

    // Play on, then paste the code back: it asks first, and Cancel changes nothing.
    Wallets::Instance()->SetCashAmount(5);
    Frames(1);
    App().Display().SetClipboardText(*code, nullptr);
    panel->PasteSaveCode();
    EXPECT_TRUE(panel->IsAskingToImport());
    panel->CancelImport();
    EXPECT_DOUBLE_EQ(SaveManager::GetCurrency(), 5);

    // The import has to add exactly one backup, so the progress it replaces can still be found.
    const auto backupsBefore = App().Backups()->List().size();
    panel->PasteSaveCode();
    panel->ConfirmImport();
    EXPECT_EQ(App().Backups()->List().size(), backupsBefore + 1);
    Frames(3); // the gameplay starts again on the imported progress
    Find();
    EXPECT_DOUBLE_EQ(Wallets::Instance()->CashAmount(), 1234);
    const auto again = engine::SaveCode::Gather(Store(), App().Backups(), DevicePreferences::IsDeviceKey);
    // The loop goes over the copied keys only: each must come back with its value, while keys that
    // the new start adds are not counted as differences.
    for (const auto& [key, value] : saved->Keys) {
        if (key == SaveManager::LastLoginTimeKey || key.starts_with("Stats."))
            continue; // the new start writes its own login time and goes on counting
        const auto found = std::find_if(again.Keys.begin(), again.Keys.end(), [&](auto& e) { return e.first == key; });
        ASSERT_NE(found, again.Keys.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
}

TEST_F(SettingsPanelTest, ARefusedCodeSaysWhyAndChangesNothing)
{
    Wallets::Instance()->SetCashAmount(77);
    Frames(1);
    // The whole store is compared before and after, so a stray write to any key fails the test,
    // not just a changed cash amount.
    const auto before = Store().Entries();
    App().Display().SetClipboardText("CIVIC-SAVE.1.eyJ9.00000000", nullptr);
    panel->PasteSaveCode();
    EXPECT_EQ(panel->Message(), "This save code is damaged: copy it again, whole. Nothing was changed.");
    EXPECT_FALSE(panel->IsAskingToImport());
    panel->ConfirmImport(); // nothing to confirm
    App().Display().SetClipboardText("", nullptr);
    panel->PasteSaveCode();
    EXPECT_EQ(panel->Message(), "The clipboard holds no save code: copy one first.");
    // A frame is stepped before the comparison so that a write put off until the next update would
    // show up as well.
    Frames(1);
    EXPECT_EQ(Store().Entries(), before);
}

TEST_F(SettingsPanelTest, StatisticsFollowThePlayAndAreKept)
{
    auto& wallets = *Wallets::Instance();
    wallets.AddRawMoney(100);
    wallets.SubtractMoney(30); // spending is not earning
    wallets.AddGems(10);
    wallets.SubtractGems(4);
    wallets.AddStars(3);
    wallets.SubtractStars(1);
    // 3660 frames at 60 per second are 61 s, just over the full minute that the per-minute income
    // is about.
    Frames(60 * 61);
    const PlayStatistics& stats = tracker->Statistics();
    // Cash is checked as a lower bound because the running scene may earn some of its own; gems
    // and stars change only through the calls above and are compared exactly.
    EXPECT_GE(stats.CashEarned, 100);
    EXPECT_GE(stats.BestIncomePerMinute, 100);
    EXPECT_DOUBLE_EQ(stats.GemsEarned, 10);
    EXPECT_DOUBLE_EQ(stats.GemsSpent, 4);
    EXPECT_DOUBLE_EQ(stats.StarsEarned, 3);
    EXPECT_DOUBLE_EQ(stats.StarsSpent, 1);
    EXPECT_NEAR(stats.TimePlayedSeconds, 61, 0.2);

    // Kept in the store: a new start reads them back and counts on.
    tracker->Save();
    App().LoadScene(GameplaySceneIndex);
    Frames(2);
    Find();
    // Read through the newly found tracker, not through `stats`, which was taken from the tracker
    // of the scene before the reload.
    EXPECT_GE(tracker->Statistics().CashEarned, 100);
    EXPECT_DOUBLE_EQ(tracker->Statistics().GemsSpent, 4);

    auto* statistics = App().FindObjectOfType<StatisticsPanel>(true);
    ASSERT_TRUE(statistics);
    panel->OpenStatistics();
    EXPECT_TRUE(statistics->IsOpen());
    const auto lines = statistics->Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().Label, "Time played");
    // The few frames around the reload add less than a tenth of a second to the 61 s, so the text
    // still reads 1 min 01 s.
    EXPECT_EQ(lines.front().Value, "1 min 01 s");
    // The last line pairs the gems earned with the gems spent, 10 and 4 from the calls above.
    EXPECT_EQ(lines.back().Value, "10 / 4");
}

TEST(StatisticsPanelText, DurationsReadInHoursOrMinutes)
{
    EXPECT_EQ(StatisticsPanel::DurationText(0), "0 min 00 s");
    // Fractions are cut, not rounded: 200.7 s is 3 min and 20.7 s, shown as 20.
    EXPECT_EQ(StatisticsPanel::DurationText(200.7), "3 min 20 s");
    // From hours on the seconds are dropped without rounding up: 7559 s is 2 h 5 min 59 s and
    // stays at 05 min.
    EXPECT_EQ(StatisticsPanel::DurationText(3600 * 2 + 5 * 60 + 59), "2 h 05 min");
}

} // namespace
} // namespace civic::game
