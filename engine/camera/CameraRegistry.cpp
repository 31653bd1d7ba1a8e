#include "engine/camera/CameraRegistry.hpp"

#include "engine/camera/Camera.hpp"

#include <algorithm>

namespace civic::engine {

void CameraRegistry::Register(Camera& camera)
{
    for (auto& known : _cameras)
        if (known.Get() == &camera)
            return;
    _cameras.emplace_back(&camera);
    NoteChange();
}

void CameraRegistry::Unregister(Camera& camera)
{
    std::erase_if(_cameras, [&](const Ref<Camera>& known) { return !known || known.Get() == &camera; });
    NoteChange();
}

Camera* CameraRegistry::Main() const
{
    Camera* main = nullptr;
    for (auto& known : _cameras) {
        Camera* camera = known.Get();
        if (camera && camera->IsActiveAndEnabled() && camera->CompareTag(Camera::MainCameraTag)
            && (!main || camera->GetInstanceID() < main->GetInstanceID()))
            main = camera;
    }
    return main;
}

} // namespace civic::engine
