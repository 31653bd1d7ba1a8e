#include "game/hud/GameplayUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/camera/Camera.hpp"
#include "game/stations/StationPanelUI.hpp"
#include "game/stations/StationPlace.hpp"
#include "game/shop/UpgradesItemMenuUI.hpp"
#include "kit/EventManager.hpp"

namespace civic::game {
namespace {

using StationPressedHandler = kit::EventDelegate<kit::GameEvents::StationPressed>;

} // namespace

void GameplayUI::Awake()
{
    _camera = engine::Camera::MainOf(App());
    _canvasRect = GetGameObject().GetTransformAs<engine::RectTransform>();
    if (auto* panel = _stationPanelUI.Get())
        panel->Hide();
}

void GameplayUI::OnEnable()
{
    kit::EventManager::Instance()->AddListener(StationPressedHandler(this, &GameplayUI::OnRecyclePlaceTouched));
}

void GameplayUI::OnDisable()
{
    kit::EventManager::RemoveListenerIfAlive(StationPressedHandler(this, &GameplayUI::OnRecyclePlaceTouched));
}

engine::Camera* GameplayUI::MainCamera()
{
    if (!_camera)
        _camera = engine::Camera::MainOf(App());
    return _camera.Get();
}

engine::Vec2 GameplayUI::StationCanvasPoint(engine::Vec3 worldPosition)
{
    engine::Camera* camera = MainCamera();
    engine::RectTransform* canvasRect = _canvasRect.Get();
    if (!camera || !canvasRect)
        return {};
    const engine::Vec2 screen = camera->WorldToScreenPoint(worldPosition).XY();
    engine::Vec2 local;
    if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, screen, local))
        return {};
    return local;
}

void GameplayUI::OnRecyclePlaceTouched(const kit::GameEvents::StationPressed& e)
{
    auto* panel = _stationPanelUI.Get();
    auto* station = e.StationPlace.Get();
    if (!panel || !station)
        return;
    panel->SetData(*station, e.ShowHand);
    const engine::Vec2 point = StationCanvasPoint(station->GetTransform().Position());
    panel->UpdatePosition(point.x, point.y);
    StopCoroutine(_pendingShow);
    _pendingShow = StartCoroutine(ShowAfterDelay(e.StationPlace));
}

engine::Task<> GameplayUI::ShowAfterDelay(engine::Ref<game::StationPlace> station)
{
    co_await engine::Seconds(ShowDelay);
    auto* panel = _stationPanelUI.Get();
    auto* pressed = station.Get();
    if (!panel || !pressed)
        co_return;
    const engine::Vec2 point = StationCanvasPoint(pressed->GetTransform().Position());
    panel->UpdateDirectPosition(point.x, point.y);
    panel->Show();
}

void GameplayUI::CloseAllPopUp()
{
    if (auto* panel = _stationPanelUI.Get())
        panel->Hide();
    if (auto* menu = _upgradesItemMenuUI.Get())
        menu->HidePanel();
}

} // namespace civic::game
