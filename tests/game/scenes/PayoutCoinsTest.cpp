#include "game/scenes/LaterLaunchCity.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/hud/CoinFlightUI.hpp"
#include "game/stations/StationSlotItem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace civic;

namespace {

using PayoutCoins = test::LaterLaunchCity;

engine::Vec3 Centre(const engine::RectTransform& rect)
{
    const auto corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

float Distance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

// At the default zoom on a 540×960 screen, a payout's amount is drawn big enough to read, and three
// coins fly from it to the cash counter and vanish there; a payout off the screen sends none.
TEST_P(PayoutCoins, APayoutReadsAtTheDefaultZoomAndSendsCoinsToTheCashCounter)
{
    ASSERT_TRUE(_app);
    game::StationPlace& station = *Gameplay().Zones().front()->StationPlace();
    game::StationSlotItem& slot = *station.StationSlotItem().front();
    PointCamera({"the default zoom, the station in the middle", 0.75f, 0.5f}, station);
    game::CoinFlightUI* flight = _app->FindObjectOfType<game::CoinFlightUI>();
    ASSERT_TRUE(flight && flight->GetElements().Target);
    const engine::Vec3 counter = Centre(*flight->GetElements().Target);

    slot.OnCarUnloaded();
    _app->StepFrames(1);
    const std::string amount = game::NumberFormatter::StringFormat(station.TotalRevenue());
    const test::DrawCall* text = Recorder().Find(amount);
    ASSERT_TRUE(text) << "the amount is drawn";
    EXPECT_GE(text->Style.Size, 22) << "pixels of text at 540×960";
    ASSERT_EQ(flight->CoinsInFlight(), game::CoinFlightUI::CoinsPerPayout);

    std::vector<engine::Ref<engine::GameObject>> coins;
    for (engine::Transform* coin : flight->GetElements().Layer->Children())
        coins.emplace_back(&coin->GetGameObject());
    std::vector<float> before;
    for (const auto& coin : coins)
        before.push_back(Distance(coin->GetTransform().Position(), counter));
    _app->StepSeconds(game::CoinFlightUI::LaunchDelay + game::CoinFlightUI::FlightDuration * 0.8);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        ASSERT_TRUE(coins[i]);
        EXPECT_LT(Distance(coins[i]->GetTransform().Position(), counter), before[i] * 0.75f) << "coin " << i;
    }
    _app->StepSeconds(game::CoinFlightUI::FlightDuration);
    EXPECT_EQ(flight->CoinsInFlight(), 0) << "landed and gone";

    // A station behind the camera's back sends no coins across the screen.
    game::StationPlace& far = *Gameplay().Zones().back()->StationPlace();
    far.StationSlotItem().front()->OnCarUnloaded();
    _app->StepFrames(1);
    EXPECT_EQ(flight->CoinsInFlight(), 0);

    // A busy moment fills the air only so far.
    for (int i = 0; i < 6; ++i)
        slot.OnCarUnloaded();
    _app->StepFrames(1);
    EXPECT_EQ(flight->CoinsInFlight(), game::CoinFlightUI::MaxCoinsInFlight);
}

INSTANTIATE_TEST_SUITE_P(PhoneWindow, PayoutCoins, ::testing::Values(engine::Vec2{540, 960}));
