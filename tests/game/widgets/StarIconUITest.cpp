/*
 * Switches a star widget and a coin widget between their two states and reads the sprite each one
 * puts on the image.
 */
#include "game/widgets/StarIconUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/hud/CoinProgressBarUI.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

namespace civic::game {
namespace {

using Icons = test::AppTest;

TEST_F(Icons, StarAndCoinShowTheirState)
{
    auto& object = App().CreateGameObject("Icon");
    auto& image = object.AddComponent<engine::Image>();
    auto& star = object.AddComponent<StarIconUI>();
    star.SetStarImage(&image);
    star.SetEmptyStar("star_empty");
    star.SetFilledStar("star_filled");
    auto& coin = object.AddComponent<CoinProgressBarUI>();
    // Both widgets draw on the same image, so each sprite has to be checked before the other
    // widget overwrites it.
    coin.SetCoinImage(&image);
    coin.SetCoinSprite("coin");
    coin.SetCoinSpriteClaimed("coin_claimed");

    // On comes first, so the second pass also shows that both widgets can go back.
    for (bool on : {true, false}) {
        star.Initialize(on);
        EXPECT_EQ(image.Sprite(), on ? "star_filled" : "star_empty");
        coin.Set(on);
        EXPECT_EQ(coin.IsClaimed(), on);
        EXPECT_EQ(image.Sprite(), on ? "coin_claimed" : "coin");
    }
}

} // namespace
} // namespace civic::game
