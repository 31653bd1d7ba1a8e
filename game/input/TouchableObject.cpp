#include "game/input/TouchableObject.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/world/Collider2D.hpp"
#include "game/input/UIExtension.hpp"

namespace civic::game {

void TouchableObject::CustomForcedTouch()
{
    if (_canBeTouched)
        _onTouch.Invoke();
}

void TouchableObject::OnPointerDown(engine::PointerEventData& /*eventData*/) { _isDragging = false; }

void TouchableObject::OnDrag(engine::PointerEventData& /*eventData*/) { _isDragging = true; }

void TouchableObject::OnPointerUp(engine::PointerEventData& eventData)
{
    if (_isDragging)
        return;
    if (UIExtension::IsPointerOverUIElement()) {
        engine::Log::Info("Clicked on GUI", this);
        return;
    }
    if (!_canBeTouched)
        return;
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Collider2D* collider = GetComponent<engine::Collider2D>();
    if (!camera || !collider)
        return;
    const engine::Vec3 world = camera->ScreenToWorldPoint({eventData.Position(), 0});
    if (!collider->OverlapPoint(world.XY()))
        return;
    engine::Log::Info("Touched: " + GetGameObject().Name(), this);
    _onTouch.Invoke();
}

} // namespace civic::game
