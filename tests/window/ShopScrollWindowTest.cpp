#include "support/UiTestUtil.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/content/CityMap.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/shop/UpgradeItemUI.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "game/stations/StationData.hpp"
#include "game/upgrades/UpgradeItem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace civic;

namespace {

constexpr int Width = test::WindowWidth;
constexpr int Height = test::WindowHeight;

/// The panel's cream face, where neither a card nor the header is drawn.
constexpr unsigned PanelFace = 0xFFF6E6;

/// Screen-pixel bounds of an element: bottom and top (y up), left and right.
struct ScreenBox {
    float Bottom, Top, Left, Right;
};

ScreenBox BoxOf(const engine::RectTransform& rect)
{
    const auto corners = rect.WorldCorners();
    const engine::Canvas* canvas = rect.RootCanvas();
    const engine::Vec2 low = canvas->WorldToScreenPoint(corners[0]);
    const engine::Vec2 high = canvas->WorldToScreenPoint(corners[2]);
    return {low.y, high.y, low.x, high.x};
}

engine::RectTransform& RectOf(engine::Component& component)
{
    return *component.GetGameObject().GetTransformAs<engine::RectTransform>();
}

class ShopInWindow : public test::GameWindowTest {};

TEST_F(ShopInWindow, TheWheelAndAFingerReachTheLastOfferAndTheListIsCutToItsView)
{
    OpenWindow();
    ASSERT_TRUE(app);
    // A later launch with the first three zones' stations bought: their offers outgrow the panel.
    const game::CityMap& city = content->City;
    for (std::size_t z = 0; z < 3 && z < city.Zones.size(); ++z) {
        const auto& station = *city.Zones[z].StationPlace.StationData;
        game::SaveManager::SetStationBought(station.GUID().ID());
        game::SaveManager::SetZoneUnlocked(station.GUID().ID());
    }
    game::SaveManager::SetFirstTimePassed();
    app->LoadSceneNow(game::GameplaySceneIndex);
    app->StepSeconds(4); // past the preview pan

    auto* manager = game::GameplayManager::Instance();
    game::UpgradesItemMenuUI* menu = manager->UpgradesItemMenu();
    ASSERT_TRUE(menu);
    const auto& offers = manager->CurrentAvailableUpgrades();
    ASSERT_GE(offers.size(), 7u);
    // Enough for every offer but the dearest, so that the last cards show both kinds of button.
    std::vector<double> prices;
    for (const game::UpgradeItem* offer : offers)
        prices.push_back(offer->Price());
    std::sort(prices.begin(), prices.end());
    manager->SetCashAmount(prices[prices.size() - 2]);

    Tap({Width - 20.0f - 85.0f / 2, 20.0f + 85.0f / 2}); // the shop button, bottom right
    app->StepSeconds(0.3);
    ASSERT_TRUE(menu->IsOpen());
    engine::ScrollView* view = menu->ScrollView();
    ASSERT_TRUE(view);
    const float end = view->MaxScrollPosition().y;
    ASSERT_GT(end, 0);
    const ScreenBox list = BoxOf(RectOf(*view));

    // Two wheel steps towards the user, then a finger the rest of the way up.
    const engine::Vec2 middle{(list.Left + list.Right) / 2, (list.Bottom + list.Top) / 2};
    app->Inputs().FeedMouseMove(middle);
    for (int step = 0; step < 2; ++step) {
        app->Inputs().FeedScroll(-1);
        app->StepFrames(1);
    }
    EXPECT_FLOAT_EQ(view->ScrollPosition().y, std::min(end, 2 * view->WheelStep()));
    test::Drag(*app, {middle.x, list.Bottom + 20}, {middle.x, list.Top + 600}, 10);
    app->StepSeconds(1.5);
    ASSERT_FLOAT_EQ(view->ScrollPosition().y, end);

    // The last card stands whole at the foot of the list.
    std::vector<game::UpgradeItemUI*> cards;
    for (engine::Transform* child : menu->UpgradeItemsParent()->Children())
        if (!child->GetGameObject().IsDestroyPending())
            cards.push_back(child->GetGameObject().GetComponent<game::UpgradeItemUI>());
    ASSERT_EQ(cards.size(), offers.size());
    const ScreenBox last = BoxOf(RectOf(*cards.back()));
    EXPECT_GE(last.Bottom, list.Bottom - 0.5f);
    EXPECT_LE(last.Top, list.Top);
    EXPECT_EQ(cards.back()->UpgradeItem(), offers.back());

    test::TempDir shots;
    auto image = test::Screenshot(*app, shots.Path() / "shop-scrolled.png");
    ASSERT_TRUE(image);
    test::KeepScreenshot(*app, "shop-scrolled.png");

    // A card scrolled part way out at the top is cut at the list's edge: the margin above the list,
    // under the header, shows the panel's face across its whole width.
    const bool straddles = std::any_of(cards.begin(), cards.end(), [&](game::UpgradeItemUI* card) {
        const ScreenBox box = BoxOf(RectOf(*card));
        return box.Top > list.Top + 4 && box.Bottom < list.Top;
    });
    ASSERT_TRUE(straddles) << "no card reaches above the list, so nothing shows the cut";
    const int aboveList = Height - static_cast<int>(list.Top) - 4;
    int face = 0;
    for (int x = static_cast<int>(list.Left) + 4; x < static_cast<int>(list.Right) - 4; ++x)
        face += test::NearColour(image->At(x, aboveList), PanelFace, 6) ? 1 : 0;
    EXPECT_EQ(face, static_cast<int>(list.Right - list.Left) - 8) << "row " << aboveList;
}

} // namespace
