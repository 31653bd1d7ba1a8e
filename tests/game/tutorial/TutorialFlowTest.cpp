/*
 * Plays the whole tutorial in the real gameplay scene with the default content, then checks what a
 * second launch shows. One test finishes all five steps, while the other kills the first launch
 * partway in a child process. In both, two applications use the same temporary folder one after
 * the other, so the second launch learns of the first only through what was saved there. Both end
 * in the same check that the full HUD is up and nothing of the tutorial remains.
 */
#include "support/TestApp.hpp"
#include "support/TutorialPlayer.hpp"

#include "game/content/ContentLoader.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace civic::game {
namespace {

using State = TutorialManager::TutorialState;

// Gives null when loading fails, so callers assert the result before using it. The check here is
// EXPECT because a gtest ASSERT returns without a value and cannot be used in a function that
// returns one.
std::shared_ptr<const ContentDatabase> DefaultContent()
{
    auto loaded = ContentLoader::LoadFolder(CIVIC_CONTENT_DIR);
    EXPECT_TRUE(loaded.Succeeded()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
    return loaded.Succeeded() ? std::make_shared<const ContentDatabase>(std::move(*loaded.Database)) : nullptr;
}

// Registration comes first so that the load by index has a scene to find. The two frames let the
// scene get going before a test looks at it.
void LoadGameplay(engine::Application& app, const std::shared_ptr<const ContentDatabase>& content)
{
    GameplayScene::Register(app, content);
    app.LoadSceneNow(GameplaySceneIndex);
    app.StepFrames(2);
}

// An empty reference counts as not shown, and so does an object that is active itself but sits
// under a hidden parent.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

/// Every part of the HUD that the tutorial switches shows.
void ExpectTheWholeHud(const TutorialManager::Elements& parts)
{
    EXPECT_TRUE(Shown(parts.TopPanel));
    for (const auto* list : {&parts.TopPanelChildren, &parts.TopPanelFirstTutorialChildren, &parts.BottomPanelTutorialChildren})
        for (const auto& object : *list)
            EXPECT_TRUE(Shown(object)) << object->Name();
    EXPECT_TRUE(Shown(parts.TaskObject));
    EXPECT_TRUE(Shown(parts.PolicyButton));
    // Checked as a component too, because the tutorial can leave this button visible but disabled.
    EXPECT_TRUE(parts.UpgradeButton->IsActiveAndEnabled());
}

/// A launch after the first: the whole HUD and nothing of the tutorial.
void ExpectALaunchWithoutTheTutorial(const test::TutorialPlayer& player)
{
    const auto& parts = player.Parts();
    EXPECT_EQ(player.Tutorial().State(), State::None);
    EXPECT_FALSE(player.Tutorial().IsRunning());
    EXPECT_TRUE(SaveManager::IsTutorialPassed());
    EXPECT_FALSE(player.Mayor().IsShowing());
    EXPECT_FALSE(Shown(&parts.RecycleLocationBuyPanel->GetGameObject()));
    EXPECT_FALSE(Shown(parts.UpgradeButtonPanel));
    EXPECT_FALSE(Shown(parts.PoliceArrow));
    EXPECT_FALSE(Shown(parts.TaskPanel));
    ExpectTheWholeHud(parts);
}

TEST(TutorialFlow, APlayerTapsThroughTheFiveStepsAndTheNextLaunchShowsNoneOfIt)
{
    const auto content = DefaultContent();
    ASSERT_TRUE(content);
    test::TempDir data;
    {
        // The inner scope ends the first launch, so its application is gone before the next one
        // opens the same folder.
        test::TestApp app({}, data.Path());
        LoadGameplay(app.App(), content);
        test::TutorialPlayer player(app.App());
        const auto& parts = player.Parts();
        ASSERT_TRUE(player.Tutorial().IsRunning());
        EXPECT_FALSE(Shown(parts.TopPanel)) << "the intro plays over a city without its HUD";
        EXPECT_FALSE(Shown(parts.TaskObject));
        int passed = 0;
        // Counting instead of setting a flag lets the check below catch a second notification as
        // well as a missing one.
        player.Tutorial().Passed().Add([&passed] { ++passed; });

        ASSERT_TRUE(player.PlayFirstStep());
        EXPECT_TRUE(Shown(parts.TopPanel));
        EXPECT_FALSE(Shown(parts.BottomPanelTutorialChildren.front())) << "the shop button waits";
        ASSERT_TRUE(player.PlaySecondStep());
        ASSERT_TRUE(player.PlayThirdStep());
        EXPECT_EQ(player.Tutorial().State(), State::Fourth);
        ASSERT_TRUE(player.PlayFourthStep());
        EXPECT_EQ(player.Tutorial().State(), State::Fifth);
        EXPECT_TRUE(SaveManager::IsTutorialPassed()) << "the police station's touch passes the tutorial";
        EXPECT_FALSE(Shown(parts.TaskObject));
        ASSERT_TRUE(player.PlayFifthStep());
        EXPECT_EQ(passed, 1);
        EXPECT_FALSE(player.Tutorial().IsRunning());
        EXPECT_TRUE(player.StationOf(0).IsBought());
        EXPECT_TRUE(player.StationOf(1).IsBought());
        ExpectTheWholeHud(parts);
    }
    test::TestApp next({}, data.Path());
    LoadGameplay(next.App(), content);
    // Runs five seconds past the preview camera, so a tutorial about to start would have had time
    // to show itself.
    next->StepSeconds(GameplayManager::PreviewCameraDuration + 5);
    ExpectALaunchWithoutTheTutorial(test::TutorialPlayer(next.App()));
}

TEST(TutorialFlow, AFirstLaunchKilledMidTutorialStartsTheNextWithoutItAndWithItsHudShown)
{
    const auto content = DefaultContent();
    ASSERT_TRUE(content);
    test::TempDir data;
    // The fork comes before this test makes an application, so the child builds its own and the
    // two launches share just the folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed with the HUD half hidden, the map's gestures off and the shop button disabled.
        test::TestApp app({}, data.Path());
        LoadGameplay(app.App(), content);
        test::TutorialPlayer player(app.App());
        // The chain stops at the first step that fails. Its last part confirms that the shop
        // button is disabled at the moment of the kill.
        const bool reached = player.PlayFirstStep() && player.PlaySecondStep() && player.PlayThirdStep()
                          && player.WaitForMayor(4, 10) && !player.Parts().UpgradeButton->Enabled();
        app->StepFrames(2); // the frame's end commits the save
        // _exit skips destructors and exit handlers, so the child neither deletes the folder its
        // parent still needs nor goes on to run further tests. SIGKILL cannot be caught, so it
        // allows no tidy shutdown either.
        if (!reached)
            _exit(3);
        raise(SIGKILL);
        _exit(4); // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFSIGNALED is false if the child left through _exit, and the message then prints its code,
    // 3 for a step that was not reached.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first launch did not reach the fourth step: " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    test::TestApp next({}, data.Path());
    // Read before the scene loads, because the helper below expects the same flag to be true
    // afterwards: the second launch itself marks the tutorial as passed.
    ASSERT_FALSE(SaveManager::IsTutorialPassed());
    LoadGameplay(next.App(), content);
    next->StepSeconds(GameplayManager::PreviewCameraDuration + 5);
    test::TutorialPlayer player(next.App());
    ExpectALaunchWithoutTheTutorial(player);
    EXPECT_TRUE(player.StationOf(0).IsBought()) << "what was played is kept";
}

} // namespace
} // namespace civic::game
