/*
 * Checks that the button can be pressed only while the ads service has a video to play, and that a
 * press plays the video of its own placement and ends in that reward. MakeButton wires the
 * component up, and the test then steps frames so that the service's state reaches the button.
 */
#include "game/ads/RewardedVideoButton.hpp"

#include "engine/GameObject.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace civic::game {
namespace {

class RewardedVideoButtonTest : public test::AppTest {
protected:
    RewardedVideoButton& MakeButton(std::string placement)
    {
        auto& canvas = engine::CreateCanvas(App(), "Canvas");
        auto& button = engine::CreateButton(*canvas.GetGameObject().GetTransformAs<engine::RectTransform>(), "Button", "");
        // The object stays inactive until button and placement are set, so the component does not
        // become active without them.
        button.GetGameObject().SetActive(false);
        auto& video = button.GetGameObject().AddComponent<RewardedVideoButton>();
        video.SetButton(&button);
        video.SetPlacement(std::move(placement));
        button.GetGameObject().SetActive(true);
        return video;
    }

    engine::AdsService& Ads() { return *App().GetSystem<engine::AdsService>(); }
};

TEST_F(RewardedVideoButtonTest, PlaysItsPlacementOnlyWhileAVideoCanPlay)
{
    std::vector<std::string> rewarded;
    Ads().AddRewardedListener([&](const std::string& placement) { rewarded.push_back(placement); });
    RewardedVideoButton& video = MakeButton("multiplier_timer_reward");
    engine::Button& button = *video.Button();
    Frames(1);
    EXPECT_FALSE(button.Interactable()) << "the service has not started";
    // Fires the click event directly, so the component itself has to refuse while the service is
    // not ready.
    button.OnClick().Invoke();
    Frames(2);
    EXPECT_TRUE(rewarded.empty());

    Ads().Initialize();
    Frames(2);
    EXPECT_TRUE(button.Interactable());
    button.OnClick().Invoke();
    EXPECT_FALSE(video.ShowVideo()) << "one video at a time";
    Frames(2);
    EXPECT_EQ(rewarded, std::vector<std::string>{"multiplier_timer_reward"});
    EXPECT_TRUE(button.Interactable()) << "available again once the video is over";
}

} // namespace
} // namespace civic::game
