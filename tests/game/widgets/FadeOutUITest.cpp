/*
 * Exercises a panel's fade through its canvas group, whose alpha and two input flags are the state
 * under test. Fading out leaves input on until the end, while fading in restores it at once.
 */
#include "game/widgets/FadeOutUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

class FadeOut : public test::AppTest {
protected:
    void SetUp() override
    {
        auto& object = App().CreateGameObject("Panel");
        // Kept inactive while it is wired, so the widget wakes with its group already set. The
        // alpha of 0 and the cleared flag must then be overwritten by the widget itself.
        object.SetActive(false);
        group = &object.AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0);
        group->SetInteractable(false);
        fade = &object.AddComponent<FadeOutUI>();
        fade->SetCanvasGroup(group);
        object.SetActive(true);
    }

    engine::CanvasGroup* group = nullptr;
    FadeOutUI* fade = nullptr;
};

TEST_F(FadeOut, StartsVisibleAndTakingInput)
{
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
}

TEST_F(FadeOut, FadesOutThenLetsTouchesThrough)
{
    fade->FadeOut();
    Frames(10);
    EXPECT_GT(group->Alpha(), 0);
    EXPECT_TRUE(group->BlocksRaycasts()) << "until the fade ends";
    // Seventeen frames in all, about 0.28 s, by which the fade must be over.
    Frames(7);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());

    fade->FadeIn();
    EXPECT_TRUE(group->Interactable()) << "at once";
    EXPECT_TRUE(group->BlocksRaycasts());
    Frames(17);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

TEST_F(FadeOut, AFadeInCutsAFadeOutShort)
{
    fade->FadeOut();
    Frames(5);
    fade->FadeIn();
    // Long enough for the interrupted fade-out to have ended and switched input off, had it kept
    // running.
    Frames(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->Interactable()) << "the fade-out's end never comes";
    EXPECT_TRUE(group->BlocksRaycasts());
}

} // namespace
} // namespace civic::game
