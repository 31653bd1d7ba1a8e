#include "game/scenes/PlaceholderGameplayScene.hpp"

#include "engine/Application.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/scenes/SceneUi.hpp"

namespace civic::game {
namespace {

using engine::Color;

constexpr Color Park = Color::Hex(0x2F6B55);
constexpr Color Card = Color::Hex(0xF4F1E8);
constexpr Color CardShadow = Color::Hex(0x1F4A3B);
constexpr Color Ink = Color::Hex(0x1F3A2F);
constexpr Color SoftInk = Color::Hex(0x4A5E55);
constexpr Color Accent = Color::Hex(0x4CD08A);

} // namespace

void PlaceholderGameplayScene::Build(engine::Application& app)
{
    auto& canvas = SceneUi::Canvas(app, "GameplayCanvas").GetTransform();
    SceneUi::Panel(canvas, "Background", Park);
    SceneUi::Label(canvas, "Title", "Civic Idle",
                   {.FontSize = 96, .Color = Color::White(), .Anchor = {0.5f, 1}, .Position = {0, -220},
                    .Size = {1000, 140}, .Bold = true});

    SceneUi::Box(canvas, "Shadow", CardShadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {12, -14}, {880, 460});
    auto& card = SceneUi::Box(canvas, "Panel", Card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 460});
    auto& panel = card.GetTransform();
    SceneUi::Box(panel, "Accent", Accent, {0.5f, 1}, {0.5f, 1}, {0, 0}, {880, 16});
    SceneUi::Label(panel, "Notice", Notice,
                   {.FontSize = 70, .Color = Ink, .Position = {0, 60}, .Size = {800, 200}, .Bold = true});
    SceneUi::Label(panel, "Detail", "Stations, cars and tasks will fill the city here.",
                   {.FontSize = 42, .Color = SoftInk, .Position = {0, -120}, .Size = {780, 130}});
}

} // namespace civic::game
