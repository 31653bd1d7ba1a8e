#include "support/ProcessRun.hpp"
#include "support/TestApp.hpp"
#include "support/UiTestUtil.hpp"
#include "support/WindowTestUtil.hpp"

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/camera/Camera.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "engine/video/VideoClip.hpp"
#include "game/camera/WorldData.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/widgets/ButtonAnimationUI.hpp"
#include "game/hud/CurrencyItemUI.hpp"
#include "game/hud/TopPanelUI.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/tasks/TaskBase.hpp"
#include "game/tasks/TaskData.hpp"
#include "game/tasks/TaskDataContainer.hpp"
#include "game/tasks/TaskItemUI.hpp"
#include "game/tasks/TaskManager.hpp"
#include "game/tasks/TaskPanelUI.hpp"
#include "game/widgets/ButtonTaskAnimationUI.hpp"
#include "game/city/UnlockAreaPlacement.hpp"
#include "game/city/UnlockAreaUI.hpp"
#include "game/city/UnlockAreas.hpp"
#include "kit/CanvasGroupUtilities.hpp"
#include "game/city/Zone.hpp"
#include "game/cards/FractionConfig.hpp"
#include "game/upgrades/UpgradeItem.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "support/UiTestUtil.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

using namespace civic;
using engine::PngImage;

namespace {

constexpr int Width = test::WindowWidth;
constexpr int Height = test::WindowHeight;

/// Runs the game executable with `arguments`; the exit code, with its output appended to `output`.
int RunGame(const std::string& arguments, std::string& output)
{
    auto run = test::RunProcess(CIVIC_IDLE_EXE, arguments, 300);
    output += run.Output;
    return run.ExitCode;
}

bool IsGrass(const PngImage::Pixel& p) { return test::NearColour(p, 0x8FD16A, 6); }

} // namespace

TEST(GameplayWindow, TheCityIsDrawnNotJustTheBackground)
{
    test::TempDir dir;
    const auto shot = dir.Path() / "city.png";
    std::string output;
    // Past the first launch's intro film and the preview pan.
    const int code = RunGame("--screenshot '" + shot.string() + "' --after 14 --ads-init-seconds 0.2 --width 540 "
                                 "--height 960 --seed 1 --data-dir '" + (dir.Path() / "data").string() + "'",
                             output);
    ASSERT_EQ(code, 0) << output;
    std::string error;
    auto image = PngImage::Load(shot, &error);
    ASSERT_TRUE(image) << error;

    // Buildings, houses, the car, the top bar and the level bar bring many colours over the grass.
    std::set<int> colours;
    int notGrass = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const auto p = image->At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            if (!IsGrass(p))
                ++notGrass;
        }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(notGrass, Width * Height / 10) << "little besides the grass is drawn";
}

class GameplayInWindow : public test::GameWindowTest {
protected:
    void SetUp() override { OpenWindow(); }

    /// Loads the gameplay scene; a test may prepare the save store before.
    void Load() { app->LoadSceneNow(game::GameplaySceneIndex); }
    /// A launch after the first (whose tutorial hides most of the HUD, see TutorialWindowTest.cpp),
    /// with nothing bought yet: past the preview pan.
    void LoadALaterLaunch()
    {
        game::SaveManager::SetFirstTimePassed();
        Load();
        app->StepSeconds(game::GameplayManager::PreviewCameraDuration + 1);
    }
};

TEST_F(GameplayInWindow, TopPanelShowsTheWalletAndATapOnTheFirstStationOpensItsPanel)
{
    ASSERT_TRUE(app);
    LoadALaterLaunch();
    test::KeepScreenshot(*app, "city-start.png");

    auto* manager = game::GameplayManager::Instance();
    auto panels = app->FindObjectsOfType<game::TopPanelUI>(true);
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_TRUE(panels.front()->CashItemUI());
    EXPECT_EQ(panels.front()->CashItemUI()->CurrencyAmountText()->GetText(),
              game::NumberFormatter::StringFormat(manager->CurrencyAmount()));

    game::StationPlace* station = manager->Zones().front()->StationPlace();
    ASSERT_TRUE(station);
    game::StationPanelUI* panel = manager->StationPanel();
    ASSERT_TRUE(panel);
    const engine::CanvasGroup* group = panel->GetElements().StationPlaceArea.Get();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);

    const engine::Camera* camera = engine::Camera::MainOf(*app);
    ASSERT_TRUE(camera);
    engine::Vec2 point = camera->WorldToScreenPoint(station->GetTransform().Position()).XY();
    // The station may stand at the view's edge; its touch area reaches inside.
    point.x = std::clamp(point.x, 4.0f, Width - 4.0f);
    point.y = std::clamp(point.y, 4.0f, Height - 4.0f);
    Tap(point);
    app->StepSeconds(0.5);
    EXPECT_EQ(panel->StationPlace(), station);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    test::KeepScreenshot(*app, "station-panel.png");

    // Buying from the panel puts the station's cars on the roads.
    if (panel->OnUnlockButtonPressed()) {
        app->StepSeconds(12);
        EXPECT_EQ(panels.front()->CashItemUI()->CurrencyAmountText()->GetText(),
                  game::NumberFormatter::StringFormat(manager->CurrencyAmount()));
        test::KeepScreenshot(*app, "city-later.png");

        // Reopened, the panel shows the bought station: level, stars and the upgrade button. The
        // first touch after buying opens the station's box.
        station->OnStationTouched();
        app->StepSeconds(0.5);
        if (!panel->IsOpen()) {
            station->OnStationTouched();
            app->StepSeconds(0.5);
        }
        EXPECT_TRUE(panel->IsOpen());
        test::KeepScreenshot(*app, "station-panel-upgrade.png");
    }
}

TEST_F(GameplayInWindow, TheTaskButtonOpensTheTaskPanelOverTheCity)
{
    ASSERT_TRUE(app);
    LoadALaterLaunch();
    auto* manager = game::GameplayManager::Instance();
    game::TaskManager* tasks = manager->TaskManager();
    ASSERT_TRUE(tasks);
    game::TaskPanelUI* panel = tasks->TaskPanelUI();
    ASSERT_TRUE(panel);
    ASSERT_EQ(tasks->TaskItemUIs().size(), 3u);
    EXPECT_FALSE(panel->IsOpen());

    // Buying the first station completes the first task: its row can be claimed and the badge shows.
    game::StationPlace* station = manager->Zones().front()->StationPlace();
    ASSERT_TRUE(station);
    station->Buy();
    EXPECT_TRUE(panel->NotificationObject()->ActiveSelf());
    // The purchase plays the fraction's unlock film over everything; the badge waits beneath it.
    double longestFilm = 0;
    for (const auto& video : content->Media.UnlockVideos)
        longestFilm = std::max(longestFilm, static_cast<double>(video.Clip()->Length));
    app->StepSeconds(longestFilm + 0.5);
    test::KeepScreenshot(*app, "task-button-badge.png");

    const auto* button = app->Find("TaskButton");
    ASSERT_TRUE(button);
    Tap(test::ScreenPointOf(*button->GetTransformAs<engine::RectTransform>()));
    app->StepSeconds(0.5);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(manager->AreAllPopUpClosed());
    EXPECT_FALSE(panel->NotificationObject()->ActiveSelf()) << "opening the panel clears the badge";
    EXPECT_EQ(tasks->TaskItemUIs().front()->ClaimButton()->CurrentState(), game::ButtonState::ClaimAvailable);

    auto image = test::Screenshot(*app, dir.Path() / "tasks.png");
    ASSERT_TRUE(image);
    test::KeepScreenshot(*app, "task-panel.png");
    // The card's cream face fills the middle of the screen, over the dimmed city.
    const auto centre = image->At(Width / 2, Height / 2 + 260);
    EXPECT_GT(centre[0], 0xE0);
    EXPECT_GT(centre[1], 0xE0);
    const auto corner = image->At(8, Height / 2);
    EXPECT_FALSE(IsGrass(corner)) << "the shade dims the city";

    // A claim plays the gem burst over the reward, then the row makes way for the next task.
    auto* claim = tasks->TaskItemUIs().front()->ClaimButton()->GetGameObject().GetTransformAs<engine::RectTransform>();
    Tap(test::ScreenPointOf(*claim));
    app->StepSeconds(0.3);
    test::KeepScreenshot(*app, "task-claim.png");
    app->StepSeconds(1.2);
    EXPECT_EQ(manager->Gems().GetIntAmount(), content->Tasks->Tasks().front()->Reward());
    ASSERT_EQ(tasks->TaskItemUIs().size(), 3u);
    EXPECT_EQ(tasks->TaskItemUIs().back()->Task()->TaskData(), content->Tasks->Tasks()[3].get());

    // The close button hides it again.
    const engine::Transform* card = panel->GetTransform().Find("Card");
    ASSERT_TRUE(card);
    const auto* close = dynamic_cast<const engine::RectTransform*>(card->Find("CloseButton"));
    ASSERT_TRUE(close);
    Tap(test::ScreenPointOf(*close));
    app->StepSeconds(0.5);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(manager->AreAllPopUpClosed());
}

TEST_F(GameplayInWindow, AnOfferedAreaIsBoughtWithItsButtonAndTheBannerShows)
{
    ASSERT_TRUE(app);
    // A later launch, the first zones bought and the stations the first area needs at their maximum,
    // with the cash to pay for it.
    const game::CityMap& city = content->City;
    const auto& area = city.AreaPlacements.front();
    for (std::size_t z = 0; z < city.Zones.size() && !city.Zones[z].UnlockAreaPlacement; ++z) {
        const auto& station = *city.Zones[z].StationPlace.StationData;
        game::SaveManager::SetStationBought(station.GUID().ID());
        game::SaveManager::SetZoneUnlocked(station.GUID().ID());
    }
    for (std::size_t z : area.RequiredStationPlaces) {
        const auto& station = *city.Zones[z].StationPlace.StationData;
        game::SaveManager::SetStationLevel(station.GUID().ID(), station.MaxLevel());
    }
    game::SaveManager::UpdateCurrency(area.Cost * 1.5);
    game::SaveManager::SetFirstTimePassed();
    Load();
    app->StepSeconds(4); // past the preview pan

    auto* manager = game::GameplayManager::Instance();
    ASSERT_TRUE(manager->UnlockAreas());
    game::UnlockAreaPlacement* placement = manager->UnlockAreas()->UnlockAreaPlacements().front().Get();
    ASSERT_TRUE(placement);
    ASSERT_TRUE(placement->IsBuyable());
    // Look at the placement from a little below, so the zone it opens shows above it.
    manager->MainWorldData()->TravelCameraPosition = {area.Position.x, area.Position.y + 2, -10};
    app->StepFrames(3);
    test::KeepScreenshot(*app, "area-offered.png");

    const engine::Vec2 buy = test::ScreenPointOf(*placement->Button()->GetGameObject().GetTransformAs<engine::RectTransform>());
    ASSERT_GT(buy.x, 0);
    ASSERT_LT(buy.x, Width);
    ASSERT_GT(buy.y, 0);
    ASSERT_LT(buy.y, Height);
    // The button's art is green while the area can be paid for.
    auto offered = test::Screenshot(*app, dir.Path() / "offered.png");
    ASSERT_TRUE(offered);
    int green = 0;
    int samples = 0;
    for (int dy = -16; dy <= 16; dy += 4)
        for (int dx = -50; dx <= 50; dx += 5) {
            const auto p = offered->At(static_cast<int>(buy.x) + dx, Height - 1 - static_cast<int>(buy.y) + dy);
            green += p[1] > p[0] + 40 ? 1 : 0;
            ++samples;
        }
    EXPECT_GT(green, samples / 3) << "a green button face around the label";

    Tap(buy);
    EXPECT_TRUE(placement->IsBought());
    EXPECT_DOUBLE_EQ(manager->CurrencyAmount(), area.Cost * 0.5);
    app->StepSeconds(1.2);
    const auto* banner = manager->UnlockAreas()->UnlockAreaUI();
    ASSERT_TRUE(banner && banner->CanvasGroup());
    EXPECT_FLOAT_EQ(banner->CanvasGroup()->CanvasGroup()->Alpha(), 1);
    test::KeepScreenshot(*app, "area-unlocked-banner.png");
    auto withBanner = test::Screenshot(*app, dir.Path() / "banner.png");
    ASSERT_TRUE(withBanner);
    // Across the line of the words, the ribbon's gold spans most of the screen's width.
    const auto* title = banner->Animation()->GetComponentInChildren<engine::Text>(true);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetText(), "New area unlocked!");
    const int row = Height - 1 - static_cast<int>(test::ScreenPointOf(*title->GetRectTransform()).y);
    int gold = 0;
    for (int x = 0; x < Width; ++x) {
        const auto p = withBanner->At(x, row);
        gold += p[0] > 200 && p[1] > 150 && p[2] < 140 ? 1 : 0;
    }
    EXPECT_GT(gold, Width / 3) << "the ribbon is drawn behind the title";

    app->StepSeconds(3.5);
    EXPECT_FALSE(placement->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(banner->CanvasGroup()->CanvasGroup()->Alpha(), 0);
    test::KeepScreenshot(*app, "area-after.png");
}

// A locked area tells the player what it waits for: the stations still short of their maximum level,
// on a tag where the buy button will be, beside its price.
TEST_F(GameplayInWindow, ALockedAreaSaysWhichStationsItNeedsAndItsPrice)
{
    ASSERT_TRUE(app);
    const game::CityMap& city = content->City;
    const auto& area = city.AreaPlacements.front();
    for (std::size_t z = 0; z < city.Zones.size() && !city.Zones[z].UnlockAreaPlacement; ++z) {
        const auto& station = *city.Zones[z].StationPlace.StationData;
        game::SaveManager::SetStationBought(station.GUID().ID());
        game::SaveManager::SetZoneUnlocked(station.GUID().ID());
    }
    game::SaveManager::SetFirstTimePassed();
    Load();
    app->StepSeconds(4); // past the preview pan

    auto* manager = game::GameplayManager::Instance();
    ASSERT_TRUE(manager->UnlockAreas());
    const game::UnlockAreaPlacement* placement = manager->UnlockAreas()->UnlockAreaPlacements().front().Get();
    ASSERT_TRUE(placement);
    ASSERT_FALSE(placement->IsBuyable());
    ASSERT_TRUE(placement->RequirementPanel() && placement->RequirementText());
    EXPECT_TRUE(placement->RequirementPanel()->ActiveInHierarchy());
    std::string needed = game::UnlockAreaPlacement::MissingRequirementsPrefix;
    for (std::size_t k = 0; k < area.RequiredStationPlaces.size(); ++k)
        needed += (k ? ", " : "") + manager->Zones()[area.RequiredStationPlaces[k]]->StationPlace()->Config()->Name();
    EXPECT_EQ(placement->RequirementText()->GetText(), needed);
    EXPECT_EQ(placement->CostText()->GetText(), game::NumberFormatter::StringFormat(area.Cost));
    manager->MainWorldData()->TravelCameraPosition = {area.Position.x, area.Position.y + 2, -10};
    app->StepFrames(3);
    const engine::Vec2 tag
        = test::ScreenPointOf(*placement->RequirementPanel()->GetTransformAs<engine::RectTransform>());
    EXPECT_GT(tag.x, 0);
    EXPECT_LT(tag.x, Width);
    EXPECT_GT(tag.y, 0);
    EXPECT_LT(tag.y, Height);
    test::KeepScreenshot(*app, "area-locked.png");
}

TEST_F(GameplayInWindow, TheShopButtonOpensTheUpgradesPanelOverTheCity)
{
    ASSERT_TRUE(app);
    LoadALaterLaunch();
    auto* manager = game::GameplayManager::Instance();
    game::UpgradesItemMenuUI* menu = manager->UpgradesItemMenu();
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->IsOpen());
    ASSERT_FALSE(manager->CurrentAvailableUpgrades().empty());
    // Enough for the first offer only, so that live and dead buy buttons show side by side.
    manager->SetCashAmount(manager->CurrentAvailableUpgrades().front()->Price());

    // The shop button sits in the bottom-right corner: a tap there, in window pixels (y up).
    Tap({Width - 20.0f - 85.0f / 2, 20.0f + 85.0f / 2});
    app->StepSeconds(0.5);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_FALSE(manager->AreAllPopUpClosed());

    test::TempDir shots;
    auto image = test::Screenshot(*app, shots.Path() / "shop.png");
    ASSERT_TRUE(image);
    test::KeepScreenshot(*app, "shop.png");
    // The panel's cream face fills the middle of the screen.
    const auto middle = image->At(Width / 2, Height / 2);
    EXPECT_GT(middle[0], 200);
    EXPECT_GT(middle[1], 200);
}
