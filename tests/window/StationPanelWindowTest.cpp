#include "support/UiTestUtil.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ads/AdsService.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/camera/WorldData.hpp"
#include "game/city/Zone.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/stations/StationData.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/stations/StationSlotItem.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace civic;

namespace {

/// The city of a player some hours in: every zone and area open, every station bought.
class StationPanelInWindow : public test::GameWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow();
        ASSERT_TRUE(app);
        for (const auto& zone : content->City.Zones) {
            const std::string id = zone.StationPlace.StationData->GUID().ID();
            game::SaveManager::SetStationBought(id);
            game::SaveManager::SetZoneUnlocked(id);
        }
        for (const auto& area : content->City.AreaPlacements)
            game::SaveManager::SetAreaBought(area.Data->GUID().ID());
        game::SaveManager::SetFirstTimePassed();
        app->LoadSceneNow(game::GameplaySceneIndex);
        app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 1);
        ads = app->GetSystem<engine::AdsService>();
        ads->Initialize();
        // Videos last no time in tests: what counts is that one was opened.
        ads->AddAdOpenedListener([opened = videosOpened](engine::AdUnit, const engine::AdInfo&) { ++*opened; });
        app->StepSeconds(1);
    }

    static game::GameplayManager& Gameplay() { return *game::GameplayManager::Instance(); }
    static game::StationPanelUI& Panel() { return *Gameplay().StationPanel(); }

    /// The camera zoomed in as close as it goes, the station high on the screen: the way a panel
    /// opened to reach under the level bar and the boost button.
    void CloseAndHigh(const game::StationPlace& station)
    {
        game::WorldData& world = *Gameplay().MainWorldData();
        world.OrthographicSize = world.MinOrthographicSize;
        world.TravelCameraPosition.x = station.GetTransform().Position().x;
        world.TravelCameraPosition.y = station.GetTransform().Position().y - 0.4f * 2 * world.OrthographicSize;
        app->StepFrames(3);
    }

    /// As the task's "Go" does: the panel of the station opens over it.
    void OpenThroughTheTask(game::StationPlace& station)
    {
        station.GoToStationPlace();
        app->StepSeconds(0.5);
    }

    engine::Vec2 CloseControlPoint()
    {
        const engine::Transform* card = Panel().GetElements().StationPlacePopUp->Find("Card");
        const engine::Transform* close = card ? card->Find("CloseButton") : nullptr;
        EXPECT_TRUE(close);
        return close ? test::ScreenPointOf(*dynamic_cast<const engine::RectTransform*>(close)) : engine::Vec2{};
    }

    engine::AdsService* ads = nullptr;
    std::shared_ptr<int> videosOpened = std::make_shared<int>(0);
};

game::StationPlace& StationOf(const std::string& id)
{
    for (const auto& zone : game::GameplayManager::Instance()->Zones())
        if (zone->StationPlace()->GetGameObject().Name() == "StationPlace " + id)
            return *zone->StationPlace();
    ADD_FAILURE() << "no station " << id;
    return *game::GameplayManager::Instance()->Zones().front()->StationPlace();
}

} // namespace

// A tap on the panel's close control closes the panel, and nothing under it: the boost button's video
// in particular. Every station of the city, opened from afar as the task's "Go" does and opened close
// up high on the screen.
TEST_F(StationPanelInWindow, ATapOnTheCloseControlClosesThePanelAndPlaysNoVideo)
{
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    for (const auto& zone : Gameplay().Zones()) {
        game::StationPlace& station = *zone->StationPlace();
        for (bool closeUp : {false, true}) {
            SCOPED_TRACE(station.GetGameObject().Name() + (closeUp ? ", close up and high" : ", from afar"));
            if (closeUp)
                CloseAndHigh(station);
            OpenThroughTheTask(station);
            ASSERT_TRUE(Panel().IsOpen());
            Tap(CloseControlPoint());
            app->StepFrames(2);
            EXPECT_FALSE(Panel().IsOpen());
            ASSERT_EQ(*videosOpened, 0);
        }
    }

    // The same finger on the boost button does start one: the taps above reached the screen.
    const engine::GameObject* boost = app->Find("BoostButton");
    ASSERT_TRUE(boost);
    Tap(test::ScreenPointOf(*boost->GetTransformAs<engine::RectTransform>()));
    app->StepFrames(2);
    EXPECT_EQ(*videosOpened, 1);
}

// For the eye: the fire brigade's and the police station's panels close up, the way they once opened
// under the level bar and the boost button, the first station's at the world's bottom edge, and one
// whose row of stars is longer than the card and shrinks to fit it.
TEST_F(StationPanelInWindow, PanelsOpenedCloseUpStandClearOfTheHud)
{
    for (const auto& [id, shot] : {std::pair{"fire_1", "station-panel-fire.png"},
                                   std::pair{"police_1", "station-panel-police.png"},
                                   std::pair{"recycling_1", "station-panel-world-edge.png"},
                                   std::pair{"police_2", "station-panel-many-stars.png"}}) {
        SCOPED_TRACE(id);
        game::StationPlace& station = StationOf(id);
        CloseAndHigh(station);
        OpenThroughTheTask(station);
        ASSERT_TRUE(Panel().IsOpen());
        test::KeepScreenshot(*app, shot);
        Panel().Hide();
        app->StepFrames(1);
    }

    // An upgrade that earns the police station's first star: its rewards rise over the card.
    game::StationPlace& police = StationOf("police_1");
    police.UpdateData(police.StationData()->LevelsPerStar() - 1);
    CloseAndHigh(police);
    OpenThroughTheTask(police);
    Gameplay().AddMoney(police.UpgradePrice());
    ASSERT_TRUE(Panel().OnUpgradeButtonPressed());
    app->StepSeconds(0.4);
    test::KeepScreenshot(*app, "station-panel-star.png");
}

// For the eye: a payout at the default zoom, its amount on a pill over the slot and its coins on
// their way to the cash counter.
TEST_F(StationPanelInWindow, APayoutShowsItsAmountAndSendsCoinsToTheCounter)
{
    game::StationPlace& station = StationOf("police_1");
    game::WorldData& world = *Gameplay().MainWorldData();
    world.OrthographicSize = content->City.Camera.OrthographicSize;
    world.TravelCameraPosition.x = 0;
    world.TravelCameraPosition.y = station.GetTransform().Position().y;
    app->StepFrames(3);
    station.StationSlotItem().front()->OnCarUnloaded();
    app->StepSeconds(0.55);
    test::KeepScreenshot(*app, "payout.png");
}
