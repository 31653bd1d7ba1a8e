#include "game/scenes/BootScene.hpp"

#include "engine/Application.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/boot/LoadScene.hpp"
#include "game/scenes/SceneUi.hpp"

#include <array>

namespace civic::game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color Sky = Color::Hex(0x17304D);
constexpr Color UpperSky = Color::Hex(0x1D3B5E);
constexpr Color Buildings = Color::Hex(0x10243A);
constexpr Color Ground = Color::Hex(0x0B1A2A);
constexpr Color Windows = Color::Hex(0xFFD166);
constexpr Color TitleColor = Color::White();
constexpr Color Accent = Color::Hex(0x4CD08A);
constexpr Color Tagline = Color::Hex(0x9CC5EC);
constexpr Color BarFrame = Color::Hex(0x0B1726);
constexpr Color BarTrack = Color::Hex(0x243E5E);
constexpr Color Caption = Color::Hex(0xC9D6E8);

struct Building {
    float X;     ///< centre as a fraction of the width
    float Width; ///< reference units
    float Height;
    bool Lit;    ///< shows two lit windows
};

constexpr std::array<Building, 8> Skyline{{
    {0.06f, 150, 300, true},
    {0.18f, 130, 440, false},
    {0.30f, 170, 260, true},
    {0.43f, 140, 520, true},
    {0.57f, 190, 340, false},
    {0.70f, 130, 460, true},
    {0.82f, 170, 280, false},
    {0.94f, 150, 380, true},
}};

constexpr float GroundHeight = 120;
constexpr Vec2 BarSize{770, 54};
constexpr float BarBorder = 15;

void BuildSkyline(engine::Transform& canvas)
{
    for (const Building& b : Skyline) {
        auto& building = SceneUi::Box(canvas, "Building", Buildings, {b.X, 0}, {0.5f, 0}, {0, GroundHeight - 1},
                                      {b.Width, b.Height});
        if (!b.Lit)
            continue;
        auto& tower = building.GetTransform();
        SceneUi::Box(tower, "Window", Windows, {0.5f, 1}, {0.5f, 1}, {-b.Width * 0.2f, -60}, {28, 36});
        SceneUi::Box(tower, "Window", Windows, {0.5f, 1}, {0.5f, 1}, {b.Width * 0.2f, -150}, {28, 36});
    }
    // The ground spans the whole width whatever the window's aspect.
    auto& ground = SceneUi::Panel(canvas, "Ground", Ground, {0, 0}, {1, 0});
    auto* rect = ground.GetGameObject().GetTransformAs<engine::RectTransform>();
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, GroundHeight});
    rect->SetAnchoredPosition({0, 0});
}

} // namespace

void BootScene::Build(engine::Application& app, const BootSceneData& data)
{
    auto& canvasObject = SceneUi::Canvas(app, "BootCanvas");
    auto& canvas = canvasObject.GetTransform();

    SceneUi::Panel(canvas, "Background", Sky);
    SceneUi::Panel(canvas, "UpperSky", UpperSky, {0, 0.55f}, {1, 1});
    BuildSkyline(canvas);

    SceneUi::Label(canvas, "Title", Title,
                   {.FontSize = 160, .Color = TitleColor, .Position = {0, 440}, .Size = {1000, 220}, .Bold = true});
    SceneUi::Box(canvas, "TitleAccent", Accent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 318}, {180, 12});
    SceneUi::Label(canvas, "Tagline", "Run the city's services",
                   {.FontSize = 54, .Color = Tagline, .Position = {0, 240}, .Size = {1000, 80}});

    auto& frame = SceneUi::Box(canvas, "LoadingBar", BarFrame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150},
                               {BarSize.x + 2 * BarBorder, BarSize.y + 2 * BarBorder});
    SceneUi::Box(frame.GetTransform(), "Track", BarTrack, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, BarSize);
    auto& fill = SceneUi::Box(frame.GetTransform(), "Fill", Accent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, BarSize);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    fill.SetFillAmount(data.Delay > 0 ? LoadScene::InitialTime / data.Delay : 1);

    SceneUi::Label(canvas, "Loading", LoadingCaption,
                   {.FontSize = 48, .Color = Caption, .Position = {0, -250}, .Size = {600, 70}});

    auto& controller = app.CreateGameObject("LoadScene").AddComponent<LoadScene>();
    controller.SetIndex(data.Index);
    controller.SetDelay(data.Delay);
    controller.SetFilledImage(&fill);
}

} // namespace civic::game
