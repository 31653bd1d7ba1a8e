#include "game/camera/WorldMapCameraController.hpp"

#include "engine/Transform.hpp"
#include "engine/camera/Camera.hpp"

#include <algorithm>

namespace civic::game {

void WorldMapCameraController::Awake()
{
    EnableController();
    Singleton::Awake();
}

void WorldMapCameraController::EnableController()
{
    _enabledController = true;
    if (!_worldData)
        return;
    ClampOrthographicSize();
    ClampCameraInLimits();
}

void WorldMapCameraController::DisableController()
{
    _enabledController = false;
    if (engine::Camera* camera = _trevelCamera.Get())
        camera->SetOrthographicSize(_cameraDefaultSize);
}

void WorldMapCameraController::SetupWorld(std::shared_ptr<game::WorldData> worldData)
{
    _worldData = std::move(worldData);
    if (_worldData)
        ClampCameraInLimits();
}

void WorldMapCameraController::ClampOrthographicSize()
{
    // Not std::clamp: a record whose minimum lies above its maximum must not be undefined
    // behaviour; the maximum wins then.
    float& size = _worldData->OrthographicSize;
    size = std::min(std::max(size, _worldData->MinOrthographicSize), _worldData->MaxOrthographicSize);
    if (engine::Camera* camera = _trevelCamera.Get())
        camera->SetOrthographicSize(size);
}

void WorldMapCameraController::ClampCameraInLimits()
{
    if (!_worldData)
        return;
    const float w = _cameraRect.width / 2;
    const float h = _cameraRect.height / 2;
    const engine::Rect& limit = _worldData->WorldLimit;
    engine::Vec3& p = _worldData->TravelCameraPosition;
    // The minimum edges are tested last so that they win when the view is larger than the limit.
    if (p.x + w > limit.x + limit.width)
        p.x = limit.x + limit.width - w;
    if (p.x - w < limit.x)
        p.x = limit.x + w;
    if (p.y + h > limit.y + limit.height)
        p.y = limit.y + limit.height - h;
    if (p.y - h < limit.y)
        p.y = limit.y + h;
    p.z = _travelCameraZ;
    if (engine::Camera* camera = _trevelCamera.Get())
        camera->GetTransform().SetLocalPosition(p);
}

float WorldMapCameraController::GetMaxY() const
{
    if (!_worldData)
        return 0;
    return _worldData->WorldLimit.y + _worldData->WorldLimit.height - _cameraRect.height / 2;
}

float WorldMapCameraController::GetMinY() const
{
    if (!_worldData)
        return 0;
    return _worldData->WorldLimit.y + _cameraRect.height / 2;
}

void WorldMapCameraController::AddUpdateListener(engine::Ref<IWorldCameraUpdatedListener> listener)
{
    _updatedListeners.push_back(std::move(listener));
}

void WorldMapCameraController::RemoveUpdateListener(const engine::Ref<IWorldCameraUpdatedListener>& listener)
{
    for (auto i = _updatedListeners.size(); i-- > 0;) {
        if (_updatedListeners[i] == listener) {
            _updatedListeners.erase(_updatedListeners.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void WorldMapCameraController::RefreshCameraRect()
{
    // The centre goes where the camera is while the size is still last frame's; the new size then
    // keeps the lower-left corner. For one frame after a zoom the rectangle (and so the next clamp)
    // is off by half the size change; the framing settles on the frame after.
    const engine::Vec2 centre = _worldData->TravelCameraPosition.XY();
    _cameraRect.x = centre.x - _cameraRect.width / 2;
    _cameraRect.y = centre.y - _cameraRect.height / 2;
    const engine::Camera* camera = _trevelCamera.Get();
    const float size = camera ? camera->OrthographicSize() : _worldData->OrthographicSize;
    const float aspect = camera ? camera->Aspect() : 1;
    _cameraRect.width = 2 * size * aspect;
    _cameraRect.height = 2 * size;
}

void WorldMapCameraController::LateUpdate()
{
    if (!_enabledController || !_worldData)
        return;
    ClampOrthographicSize();
    ClampCameraInLimits();
    RefreshCameraRect();
    // A copy: a listener may add or remove listeners while being told.
    const auto listeners = _updatedListeners;
    for (const auto& listener : listeners)
        if (IWorldCameraUpdatedListener* target = listener.Get())
            target->OnCameraUpdated(_cameraRect);
}

} // namespace civic::game
