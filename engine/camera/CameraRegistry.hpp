#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/Ref.hpp"

#include <cstdint>
#include <vector>

namespace civic::engine {

class Camera;

/// Keeps the application's enabled cameras and answers which one is main. Its own system, below
/// both the world (drawn through the main camera) and the UI (world-space canvases seen through
/// it), so neither has to reach into the other to find the camera.
class CameraRegistry : public EngineSystem {
public:
    void Register(Camera& camera);
    void Unregister(Camera& camera);

    /// See Camera::Main.
    Camera* Main() const;
    /// Changes whenever the answer of Main may have changed (a camera came, went or was retagged).
    std::uint64_t Version() const { return _version; }
    void NoteChange() { ++_version; }

private:
    std::vector<Ref<Camera>> _cameras;
    std::uint64_t _version = 0;
};

} // namespace civic::engine
