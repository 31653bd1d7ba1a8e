#include "game/hud/GameplayUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/camera/Camera.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationTestWorld.hpp"
#include "kit/EventManager.hpp"
#include "support/TestApp.hpp"

#include <gtest/gtest.h>

#include <string>

namespace civic::game {
namespace {

/// The camera's default half height is 5 world units over 1920 pixels: 192 pixels per unit.
constexpr float PixelsPerUnit = 192;

class GameplayScreen : public test::AppTest {
protected:
    void SetUp() override
    {
        auto& cameraObject = App().CreateGameObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetTag(std::string(engine::Camera::MainCameraTag));
        test::MakeGameplayManager(App());

        engine::Canvas& canvas = engine::CreateCanvas(App(), "GameplayCanvas");
        engine::GameObject& canvasObject = canvas.GetGameObject();
        canvasObject.SetActive(false);
        auto& root = engine::CreateRect(*canvas.GetRectTransform(), "StationPanel", {800, 1000});
        panel = &root.GetGameObject().AddComponent<StationPanelUI>();
        StationPanelUI::Elements elements;
        elements.StationPlaceUI = &root;
        elements.StationPlaceArea = &root.GetGameObject().AddComponent<engine::CanvasGroup>();
        elements.StationPlacePopUp = &engine::CreateRect(root, "PopUp");
        panel->SetElements(std::move(elements));
        gameplayUI = &canvasObject.AddComponent<GameplayUI>();
        gameplayUI->SetStationPanelUI(panel);
        canvasObject.SetActive(true);

        first = &Station("First", {1, 2, 0}, "5a000000000000000000000000000001");
        second = &Station("Second", {-2, 1, 0}, "5a000000000000000000000000000002");
        Frames(1);
    }

    StationPlace& Station(const std::string& name, engine::Vec3 position, const std::string& guid)
    {
        test::StationDesign design;
        design.Guid = guid;
        design.Fraction = fraction;
        auto& station = test::MakeStation(App(), test::MakeStationData(design), 1, name);
        station.GetTransform().SetPosition(position);
        station.Initialize(test::CarTemplate());
        return station;
    }

    engine::Vec3 PanelPosition() const { return panel->GetElements().StationPlaceUI->LocalPosition(); }
    void ExpectPanelAt(float x, float y) const
    {
        EXPECT_NEAR(PanelPosition().x, x, 1e-3f);
        EXPECT_NEAR(PanelPosition().y, y, 1e-3f);
        EXPECT_FLOAT_EQ(PanelPosition().z, 0);
    }
    float PanelAlpha() const { return panel->GetElements().StationPlaceArea->Alpha(); }

    static void Press(StationPlace& station)
    {
        kit::EventManager::Instance()->TriggerEvent(kit::GameEvents::StationPressed(&station, false));
    }

    std::shared_ptr<FractionConfig> fraction = test::MakeFraction("Recycling", "f1000000000000000000000000000001");
    engine::Camera* camera = nullptr;
    StationPanelUI* panel = nullptr;
    GameplayUI* gameplayUI = nullptr;
    StationPlace* first = nullptr;
    StationPlace* second = nullptr;
};

TEST_F(GameplayScreen, ThePanelStartsHidden)
{
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FLOAT_EQ(PanelAlpha(), 0);
}

TEST_F(GameplayScreen, APressFillsAndPlacesThePanelThenShowsItAfterTheDelay)
{
    Press(*first);
    EXPECT_EQ(panel->StationPlace(), first);
    ExpectPanelAt(1 * PixelsPerUnit, 2 * PixelsPerUnit); // over the station's screen point
    EXPECT_FALSE(panel->IsOpen());

    // The camera glides towards the station meanwhile; the panel follows when it shows.
    camera->GetTransform().SetPosition({0.5f, 0, -10});
    Frames(6); // 0.1 s
    EXPECT_FALSE(panel->IsOpen()) << "not before 0.101 s";
    EXPECT_FLOAT_EQ(PanelAlpha(), 0);
    ExpectPanelAt(1 * PixelsPerUnit, 2 * PixelsPerUnit);

    Frames(1); // 0.117 s
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FLOAT_EQ(PanelAlpha(), 1);
    ExpectPanelAt(0.5f * PixelsPerUnit, 2 * PixelsPerUnit);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Show"), 1);
}

TEST_F(GameplayScreen, ASecondPressWithinTheDelayShowsOnceForTheLastStation)
{
    Press(*first);
    Frames(3);
    Press(*second);
    Frames(4); // 0.117 s after the first press, 0.067 s after the second
    EXPECT_FALSE(panel->IsOpen());
    Frames(3);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->StationPlace(), second);
    ExpectPanelAt(-2 * PixelsPerUnit, 1 * PixelsPerUnit);
    Frames(10);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Show"), 1);
}

TEST_F(GameplayScreen, CloseAllPopUpHidesTheStationPanel)
{
    Press(*first);
    Frames(7);
    ASSERT_TRUE(panel->IsOpen());
    gameplayUI->CloseAllPopUp();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FLOAT_EQ(PanelAlpha(), 0);
}

TEST_F(GameplayScreen, StopsListeningWhenDisabled)
{
    gameplayUI->SetEnabled(false);
    Press(*first);
    Frames(10);
    EXPECT_EQ(panel->StationPlace(), nullptr);
    EXPECT_FALSE(panel->IsOpen());
}

} // namespace
} // namespace civic::game
