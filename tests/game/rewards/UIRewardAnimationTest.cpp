/*
 * Checks the coin spray that accompanies a cash reward. The fixture places ten coins and a cash
 * display, and the test builds one sequence, then steps the app to chosen moments between the
 * phases: coins fanned out, coins faded, counter finished. The sequence plays on its own once
 * built, so the steps alone drive it.
 */
#include "game/rewards/UIRewardAnimation.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFactory.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

/// Ten coins fanning out from the middle of the screen towards a cash display at its top.
class UIRewardAnimationTest : public test::AppTest {
protected:
    void SetUp() override
    {
        auto& canvas = *engine::CreateCanvas(App(), "Canvas").GetRectTransform();
        auto& display = engine::CreateRect(canvas, "Cash");
        display.SetAnchoredPosition({0, 800});
        cash = &display.GetGameObject().AddComponent<CurrencyItemUI>();
        cash->SetCurrencyAmountTextField(&engine::CreateText(display, "Amount", "100"));

        auto& root = engine::CreateRect(canvas, "Reward");
        spray = &root.GetGameObject().AddComponent<UIRewardAnimation>();
        UIRewardAnimation::Elements elements;
        elements.CoinsRect = &root;
        elements.CoinsCanvasGroup = &root.GetGameObject().AddComponent<engine::CanvasGroup>();
        elements.CoinsLabel = &engine::CreateText(root, "Label", "");
        // Offsets run from -90 to 90 in steps of 20, all at height 120: coin 0 goes to x = -90,
        // coin 9 to x = 90.
        for (int i = 0; i < 10; ++i) {
            auto& coin = engine::CreateImage(root, "Coin");
            coins.push_back(&coin);
            elements.CoinsData.push_back({engine::Ref<engine::Image>(&coin), engine::Vec2{static_cast<float>(i * 20 - 90), 120}});
        }
        spray->SetElements(elements);
        Frames(1);
    }

    CurrencyItemUI* cash = nullptr;
    UIRewardAnimation* spray = nullptr;
    std::vector<engine::Image*> coins;
};

TEST_F(UIRewardAnimationTest, CoinsFanOutFlyInAndTheDisplayCountsToTheEnd)
{
    // Starts at 100 and adds 900, so the display must end on 1000, written "1k". The "+900" label
    // is set while building, before a frame has run.
    engine::Sequence sequence = spray->BuildSequence(100, 900, cash);
    EXPECT_EQ(spray->GetElements().CoinsLabel->GetText(), "+900");
    EXPECT_NEAR(sequence.Duration(), 2.9f, 1e-4f);
    // The timings the sequence was built from: coin 0 fans out at 0.03 s and leaves for the display
    // at 0.96 s; the tenth leaves at 1.5 s and has faded at 2.6 s.
    EXPECT_NEAR(UIRewardAnimation::FanOutStep * 1, 0.03f, 1e-6f);
    // The constants work out as 0.9 + 0.06 × 1 = 0.96 for the first coin and 0.9 + 0.06 × 10 = 1.5
    // for the tenth.
    EXPECT_NEAR(UIRewardAnimation::FlyAt + UIRewardAnimation::FlyStep * 1, 0.96f, 1e-6f);
    EXPECT_NEAR(UIRewardAnimation::FlyAt + UIRewardAnimation::FlyStep * 10, 1.5f, 1e-6f);
    EXPECT_NEAR(UIRewardAnimation::FlyAt + UIRewardAnimation::FlyStep * 10 + UIRewardAnimation::CoinFadeAfter
                    + UIRewardAnimation::CoinFadeDuration,
                2.6f, 1e-6f);

    // At 0.5 s coin 0 rests at its fan-out place, well before it leaves at 0.96 s, and the counter
    // has not moved.
    App().StepSeconds(0.5);
    EXPECT_FLOAT_EQ(coins[0]->GetRectTransform()->AnchoredPosition().x, -90);
    EXPECT_EQ(cash->CurrencyAmountText()->GetText(), "100");
    // At 2.7 s the last coin has been gone since 2.6 s, but the sequence runs to 2.9 s, so the
    // count is still short of its end.
    App().StepSeconds(2.2);
    EXPECT_FLOAT_EQ(coins[9]->GetColor().a, 0);
    EXPECT_NE(cash->CurrencyAmountText()->GetText(), "1k");
    // At 3.0 s the sequence has passed its end; it is no longer active and has left the exact
    // final amount.
    App().StepSeconds(0.3);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(cash->CurrencyAmountText()->GetText(), "1k");
}

} // namespace
} // namespace civic::game
