#include "game/scenes/LaterLaunchCity.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/camera/WorldData.hpp"
#include "game/content/ContentLoader.hpp"
#include "game/gameplay/GameplayManager.hpp"
#include "game/save/SaveManager.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/GameplayScene.hpp"
#include "game/stations/StationData.hpp"
#include "game/widgets/ExtraUpgradePopUpUI.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/city/Zone.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

using namespace civic;

namespace {

/// A screen rectangle in pixels, y up.
struct Box {
    engine::Vec2 Low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    engine::Vec2 High{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};

    bool Overlaps(const Box& other) const
    {
        return Low.x < other.High.x && other.Low.x < High.x && Low.y < other.High.y && other.Low.y < High.y;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "[" << box.Low.x << ", " << box.Low.y << " … " << box.High.x << ", " << box.High.y << "]";
}

/// The element and everything drawn under it, on screen.
void Grow(Box& box, const engine::RectTransform& rect)
{
    const engine::Canvas* canvas = rect.RootCanvas();
    for (const engine::Vec3& corner : rect.WorldCorners()) {
        const engine::Vec2 p = canvas->WorldToScreenPoint(corner);
        box.Low = {std::min(box.Low.x, p.x), std::min(box.Low.y, p.y)};
        box.High = {std::max(box.High.x, p.x), std::max(box.High.y, p.y)};
    }
    for (const engine::Transform* child : rect.Children())
        if (const auto* childRect = dynamic_cast<const engine::RectTransform*>(child))
            Grow(box, *childRect);
}

Box ScreenBox(const engine::GameObject& object)
{
    Box box;
    Grow(box, *object.GetTransformAs<engine::RectTransform>());
    return box;
}

/// The HUD's controls and bars, by the names the gameplay scene gives them.
constexpr const char* HudElements[] = {"TopPanel",       "LevelProgressBar", "SaveWarning",  "SoundToggle",
                                       "SettingsButton", "BoostButton",      "TaskButton",   "ShopButton",
                                       "VaultsButton",   "SceneUpgradesButton"};
/// The mini-games' buttons, shown once their games have begun (a later launch has not played them).
constexpr const char* LaterHudElements[] = {"TrashCashButton", "CrateChestButton"};

} // namespace

using StationPanelFraming = test::LaterLaunchCity;
using test::CameraStart;

// The panel opens where the player can read and use all of it: on screen, and under none of the HUD's
// controls and bars, whatever the window, the zoom and the station's place on the map (the camera
// cannot pass the world's limits, so the stations at the city's ends are the hard ones).
TEST_P(StationPanelFraming, AnOpenPanelLiesUnderNoHudElement)
{
    ASSERT_TRUE(_app);
    const engine::Vec2 screen = GetParam();
    const std::vector<CameraStart> starts = {
        {"where the start left it", 0.75f, std::nullopt},
        {"zoomed in closest, the station in the middle", 0, 0.5f},
        {"zoomed in closest, the station at the top", 0, 0.95f},
        {"zoomed out farthest, the station at the top", 1, 0.95f},
        {"zoomed out farthest, the station at the bottom", 1, 0.05f},
    };
    std::vector<std::pair<const char*, Box>> hud;
    for (const char* name : HudElements) {
        const engine::GameObject* element = _app->Find(name);
        ASSERT_TRUE(element) << name;
        hud.emplace_back(name, ScreenBox(*element));
    }
    for (const char* name : LaterHudElements)
        if (const engine::GameObject* element = _app->Find(name))
            hud.emplace_back(name, ScreenBox(*element));
    game::StationPanelUI& panel = *Gameplay().StationPanel();
    // The card with its rim and shadow, and the space above it where earned rewards rise.
    const engine::GameObject& card = panel.GetElements().StationPlaceUI->GetGameObject();

    for (const auto& zone : Gameplay().Zones()) {
        game::StationPlace& station = *zone->StationPlace();
        for (const CameraStart& start : starts) {
            SCOPED_TRACE(station.GetGameObject().Name() + ", " + start.Name);
            PointCamera(start, station);
            station.GoToStationPlace();
            _app->StepSeconds(0.5);
            ASSERT_TRUE(panel.IsOpen());
            const Box shown = ScreenBox(card);
            EXPECT_GE(shown.Low.x, 0) << shown;
            EXPECT_GE(shown.Low.y, 0) << shown;
            EXPECT_LE(shown.High.x, screen.x) << shown;
            EXPECT_LE(shown.High.y, screen.y) << shown;
            for (const auto& [name, box] : hud)
                EXPECT_FALSE(shown.Overlaps(box)) << "the panel " << shown << " lies under " << name << " " << box;
            panel.Hide();
            _app->StepFrames(1);
        }
    }
}

// The texts of a star just earned ("+1 car and slot", "+10 gems", "x2 revenue per job") rise over the
// card, where the player looks: on screen, clear of the card and of the HUD.
TEST_P(StationPanelFraming, TheRewardsOfAStarJustEarnedShowAboveTheCard)
{
    ASSERT_TRUE(_app);
    const engine::Vec2 screen = GetParam();
    game::StationPanelUI& panel = *Gameplay().StationPanel();
    for (const auto& zone : Gameplay().Zones()) {
        game::StationPlace& station = *zone->StationPlace();
        const int starLevel = station.StationData()->LevelsPerStar();
        SCOPED_TRACE(station.GetGameObject().Name());
        PointCamera({"zoomed in closest, the station at the top", 0, 0.95f}, station);
        station.UpdateData(starLevel - 1);
        station.GoToStationPlace();
        _app->StepSeconds(0.5);
        ASSERT_TRUE(panel.IsOpen());
        Gameplay().AddMoney(station.UpgradePrice());
        ASSERT_TRUE(panel.OnUpgradeButtonPressed());
        _app->StepSeconds(game::ExtraUpgradePopUpUI::ShowDuration + 0.1);

        const Box card = ScreenBox(panel.GetElements().StationPlacePopUp->GetGameObject());
        const auto& texts = panel.GetElements().ExtraPopUpContainer->Children();
        ASSERT_EQ(texts.size(), station.StationData()->StarsData().front().StarsData().size());
        for (const engine::Transform* text : texts) {
            const Box shown = ScreenBox(text->GetGameObject());
            EXPECT_GE(shown.Low.x, 0) << shown;
            EXPECT_LE(shown.High.x, screen.x) << shown;
            EXPECT_LE(shown.High.y, screen.y) << shown;
            EXPECT_FALSE(shown.Overlaps(card)) << "the text " << shown << " lies on the card " << card;
            for (const char* name : HudElements)
                EXPECT_FALSE(shown.Overlaps(ScreenBox(*_app->Find(name)))) << "the text " << shown << " lies under " << name;
        }
        panel.Hide();
        _app->StepFrames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, StationPanelFraming,
                         ::testing::Values(engine::Vec2{360, 640}, engine::Vec2{540, 960}, engine::Vec2{720, 1280},
                                           engine::Vec2{1080, 1920}, engine::Vec2{1440, 2560},
                                           // a taller phone and a squarer tablet inside the same range
                                           engine::Vec2{720, 1600}, engine::Vec2{1200, 1600}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x"
                                  + std::to_string(static_cast<int>(info.param.y));
                         });
