// The scene-upgrade book, its chest and the vaults in the window, drawn with the game's own art; the
// frames are kept for the documentation when CIVIC_SCREENSHOT_DIR is set.
#include "support/WindowTestUtil.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/CardsInventory.hpp"
#include "game/chapters/UISceneUpgradeElement.hpp"
#include "game/chapters/UISceneUpgrades.hpp"
#include "game/crates/NewHOChestButton.hpp"
#include "game/crates/NewHo.hpp"
#include "game/hiddenobjects/HiddenObject.hpp"
#include "engine/Files.hpp"
#include "game/economy/Wallets.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/rewards/Chest.hpp"
#include "game/rewards/UIVaultItem.hpp"
#include "game/rewards/UIVaultsPanel.hpp"
#include "game/save/SaveManager.hpp"

#include <gtest/gtest.h>

using namespace civic;

namespace {

class ChaptersCardsInWindow : public test::GameWindowTest {
protected:
    /// A later launch (no intro film), past the preview pan.
    void SetUp() override
    {
        OpenWindow();
        ASSERT_TRUE(app);
        game::SaveManager::SetFirstTimePassed();
        game::SaveManager::SetTutorialPassed();
        // The crate board's chest shows once the hidden-objects lesson is behind the player; its first
        // crate waits to be opened.
        game::SaveManager::SetHiddenObjectsTutorialPassed();
        ASSERT_TRUE(engine::ReplaceFile(dir.Path() / "data" / "newHo.json",
                                        R"({"CrateIndex":0,"Opened":false,"Progress":5,"Items":[],"TutorialPassed":false})"));
        app->LoadSceneNow(game::GameplaySceneIndex);
        app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 0.5);
        book = game::GameplayManager::Instance()->SceneUpgrades();
        vaults = game::GameplayManager::Instance()->VaultsPanel();
        ASSERT_TRUE(book && vaults);
    }

    /// The button named `name`, tapped where it is drawn.
    void TapButton(const std::string& name)
    {
        auto* object = app->Find(name);
        ASSERT_TRUE(object) << name;
        Tap(test::ScreenPointOf(*object->GetTransformAs<engine::RectTransform>()));
    }

    game::UISceneUpgrades* book = nullptr;
    game::UIVaultsPanel* vaults = nullptr;
};

TEST_F(ChaptersCardsInWindow, AChapterFillsInWithStarsAndItsSeventhStarOpensTheChest)
{
    auto& wallets = *game::Wallets::Instance();
    wallets.AddStars(30);
    TapButton("SceneUpgradesButton");
    ASSERT_TRUE(book->IsOpen());
    EXPECT_FALSE(game::GameplayManager::Instance()->AreAllPopUpClosed());
    for (int i : {0, 2, 3}) {
        book->OnUpgradeRequested(*book->CurrentScene()->Elements[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(book->Unlock());
        app->StepSeconds(2.5);
    }
    test::KeepScreenshot(*app, "chapter.png");

    // The player taps a price, then the dialog's button.
    book->OnUpgradeRequested(*book->CurrentScene()->Elements[1]);
    app->StepSeconds(0.4);
    test::KeepScreenshot(*app, "chapter-unlock-dialog.png");
    TapButton("UnlockButton");
    EXPECT_TRUE(book->IsUnlocking());
    EXPECT_EQ(book->UnlockedCount(), 4);
    app->StepSeconds(0.5);
    test::KeepScreenshot(*app, "chapter-unlock.png");
    app->StepSeconds(2);

    for (int i : {4, 5, 6}) {
        book->OnUpgradeRequested(*book->CurrentScene()->Elements[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(book->Unlock());
        app->StepSeconds(i == 6 ? 1.9 : 2.5);
    }
    auto* chest = app->FindObjectOfType<game::Chest>();
    ASSERT_TRUE(chest && chest->IsOpen());
    app->StepSeconds(0.8); // past the chest's appearance
    test::KeepScreenshot(*app, "chest.png");
    chest->Open();
    app->StepSeconds(0.3);
    test::KeepScreenshot(*app, "chest-opening.png");
    chest->Open();
    app->StepSeconds(1.2);
    test::KeepScreenshot(*app, "chest-opened.png");
    TapButton("CollectButton");
    EXPECT_FALSE(chest->IsOpen());
    app->StepSeconds(1.5);
    test::KeepScreenshot(*app, "chapter-finished.png");
    EXPECT_FLOAT_EQ(book->GetElements().FinalScreen->Alpha(), 1);
    TapButton("NewChapter");
    EXPECT_EQ(book->Data().SceneIndex, 1);
    app->StepSeconds(0.5);
    test::KeepScreenshot(*app, "chapter-next.png");
    TapButton("BackButton");
    EXPECT_FALSE(book->IsOpen());
}

TEST_F(ChaptersCardsInWindow, TheVaultsListTheCardsAndSellTheirLevelsForGems)
{
    game::Wallets::Instance()->AddGems(40);
    TapButton("VaultsButton");
    ASSERT_TRUE(vaults->IsOpen());
    auto* first = vaults->GetElements().Items[0].Get();
    ASSERT_TRUE(first && first->Holder());
    const int level = first->Holder()->Level;
    first->Upgrade();
    app->StepSeconds(0.3);
    test::KeepScreenshot(*app, "vaults.png");
    EXPECT_EQ(vaults->GetElements().Items[0]->Holder()->Level, level + 1);
    EXPECT_LT(game::Wallets::Instance()->Gems().Amount(), 40);
    vaults->Hide();
    EXPECT_TRUE(game::GameplayManager::Instance()->AreAllPopUpClosed());
}

TEST_F(ChaptersCardsInWindow, TheFullChestOpensTheCrateBoardWhereTheCrateReleasesItsObjects)
{
    auto* board = app->FindObjectOfType<game::NewHo>();
    ASSERT_TRUE(board && board->IsCurrentCrateReady());
    test::KeepScreenshot(*app, "crate-chest-full.png");
    TapButton("CrateChestButton");
    ASSERT_TRUE(board->IsOpen());
    app->StepSeconds(1.2);
    test::KeepScreenshot(*app, "crate-board.png");
    board->OnCrateClicked(*board->GetElements().CrateDatas[0].Crate);
    app->StepSeconds(1.5);
    ASSERT_EQ(board->OUtData().Items.size(), 6u);
    test::KeepScreenshot(*app, "crate-board-open.png");
    board->OnHiddenObjectClicked(*board->OUtData().Items[0].HiddenObject);
    app->StepSeconds(0.6);
    test::KeepScreenshot(*app, "crate-board-claim.png");
    app->StepSeconds(1);
    TapButton("CrateBoardBackButton");
    EXPECT_FALSE(board->IsOpen());
}

// The fifth won event fills the chest; its lesson frames the button with the tutorial's highlight,
// and the button, the only one that takes a tap then, opens the board.
TEST_F(ChaptersCardsInWindow, TheChestsLessonFramesTheButtonTheFirstTimeItFills)
{
    auto* board = app->FindObjectOfType<game::NewHo>();
    auto* chest = app->FindObjectOfType<game::NewHOChestButton>();
    ASSERT_TRUE(board && chest);
    ASSERT_TRUE(engine::ReplaceFile(dir.Path() / "data" / "newHo.json",
                                    R"({"CrateIndex":0,"Opened":false,"Progress":4,"Items":[],"TutorialPassed":false})"));
    board->LoadData();
    chest->UpdateButtonState();
    chest->StartCoroutine(chest->PlayRewardAnimationAsync());
    app->StepSeconds(1.5);
    ASSERT_TRUE(chest->IsTutorialRunning());
    test::KeepScreenshot(*app, "crate-chest-lesson.png");
    auto* vaultsButton = app->Find("VaultsButton");
    ASSERT_TRUE(vaultsButton);
    EXPECT_FALSE(vaultsButton->GetComponent<engine::Button>()->Interactable());
    TapButton("CrateChestButton");
    app->StepSeconds(0.5);
    EXPECT_FALSE(chest->IsTutorialRunning());
    EXPECT_TRUE(board->IsOpen());
    EXPECT_TRUE(vaultsButton->GetComponent<engine::Button>()->Interactable());
}

} // namespace
