/*
 * Loads the gameplay scene with the tutorials already marked as passed and checks that an open
 * cash-for-trash panel pauses the running hidden-objects event. SetUp writes the save flags,
 * builds the scene and makes sure both singletons exist, so the test can use them directly.
 */
#include "support/TestApp.hpp"

#include "game/cashfortrash/UITrashCash.hpp"
#include "game/cashfortrash/UITrashCashButton.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/hiddenobjects/HiddenObjectsEvent.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace civic::game {
namespace {

/// The default gameplay scene on a later launch with the hidden-objects lesson behind the save.
class MiniGamesSceneTest : public test::AppTest {
protected:
    void SetUp() override
    {
        auto loaded = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
        ASSERT_TRUE(loaded.Succeeded());
        // The flags are saved before the scene loads, so it starts up as a later launch.
        SaveManager::SetFirstTimePassed();
        SaveManager::SetTutorialPassed();
        SaveManager::SetHiddenObjectsTutorialPassed();
        GameplayScene::Register(App(), std::make_shared<const ContentDatabase>(std::move(*loaded.Database)));
        App().LoadSceneNow(GameplaySceneIndex);
        Frames(2);
        ASSERT_TRUE(HiddenObjectsEvent::HasInstance());
        ASSERT_TRUE(UITrashCash::HasInstance());
    }
};

TEST_F(MiniGamesSceneTest, TheCashForTrashPanelHoldsTheEventsClockLikeAPopUp)
{
    auto& event = *HiddenObjectsEvent::Instance();
    EXPECT_TRUE(event.SceneElements().TrashCashButton->ActiveSelf()) << "shown: the lesson is passed";
    event.StartEvent(false);
    ASSERT_TRUE(event.IsRunning());
    App().StepSeconds(1);
    UITrashCash::Instance()->Show();
    // Read once the panel is shown: 5 seconds with it open must leave this value unchanged, and 1
    // second after Hide must lower it.
    const float clock = event.OutData()->TimeRemaing;
    App().StepSeconds(5);
    EXPECT_FLOAT_EQ(event.OutData()->TimeRemaing, clock);
    UITrashCash::Instance()->Hide();
    App().StepSeconds(1);
    EXPECT_LT(event.OutData()->TimeRemaing, clock);
}

} // namespace
} // namespace civic::game
