#pragma once

#include "engine/Application.hpp"
#include "kit/Singleton.hpp"

namespace civic::game {

/// The scene data every station's cars share: the car every slot instantiates and the speed it
/// starts at. It lives on the gameplay manager's object (the manager adds it when it wakes and
/// passes its scene data on), so stations read it without the start sequence above them; without
/// it a slot keeps the speed it was given.
class Fleet : public kit::Singleton<Fleet> {
public:
    const engine::Prefab& CarTemplate() const { return _carTemplate; }
    /// Its root (or a child) carries a Car.
    void SetCarTemplate(engine::Prefab carTemplate) { _carTemplate = std::move(carTemplate); }
    float CarInitialSpeed() const { return _carInitialSpeed; }
    void SetCarInitialSpeed(float speed) { _carInitialSpeed = speed; }

private:
    engine::Prefab _carTemplate;
    float _carInitialSpeed = 0;
};

} // namespace civic::game
