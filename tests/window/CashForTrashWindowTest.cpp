#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/cashfortrash/UITrashCash.hpp"
#include "game/cashfortrash/UITrashCashButton.hpp"
#include "game/cashfortrash/UITrashCashItem.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"

#include <gtest/gtest.h>

using namespace civic;
using game::UITrashCash;

namespace {

class CashForTrashInWindow : public test::GameWindowTest {
protected:
    void SetUp() override { OpenWindow(); }

    engine::Vec2 OnScreen(const engine::Component& element)
    {
        return test::ScreenPointOf(*element.GetGameObject().GetTransformAs<engine::RectTransform>());
    }
};

TEST_F(CashForTrashInWindow, TheReadyButtonOpensThePanelAndPicksFillThePots)
{
    // A later launch with the hidden-objects lesson passed: the button shows.
    game::SaveManager::SetFirstTimePassed();
    game::SaveManager::SetTutorialPassed();
    game::SaveManager::SetHiddenObjectsTutorialPassed();
    app->LoadSceneNow(game::GameplaySceneIndex);
    auto* button = app->FindObjectOfType<game::UITrashCashButton>(true);
    ASSERT_NE(button, nullptr);
    button->SetTimeRemaining(0.5f); // its first cooldown, shortened
    app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 0.5);
    ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(button->IsReady());

    Tap(OnScreen(*button->SceneElements().Button));
    auto& panel = *UITrashCash::Instance();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_EQ(panel.Moves(), UITrashCash::StartMoves);
    EXPECT_FALSE(button->IsReady()) << "the cooldown starts again";

    const auto& items = panel.SceneElements().Items;
    ASSERT_EQ(items.size(), 4u);
    Tap(OnScreen(*items[0]));
    app->StepSeconds(1.7);
    EXPECT_EQ(panel.Moves(), UITrashCash::StartMoves - 1);
    const double pots = panel.Pot(UITrashCash::RewardName::Cash) + panel.Pot(UITrashCash::RewardName::Gems)
                        + panel.Pot(UITrashCash::RewardName::Stars);
    EXPECT_GT(pots, 0) << "a safe pick always wins";
    Tap(OnScreen(*items[2]));
    app->StepSeconds(0.8);
    test::KeepScreenshot(*app, "cash-for-trash.png");
}

} // namespace
