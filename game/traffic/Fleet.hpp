#pragma once

#include "engine/Application.hpp"
#include "engine/Delegate.hpp"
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

    /// Raised by a car's first and second completed unload while the tutorial is not passed, with
    /// the unloads that car had completed before (0, then 1): the tutorial's second and third steps
    /// wait for them.
    engine::MulticastDelegate<void(int)>& WhenTutorialUnload() { return _whenTutorialUnload; }

private:
    engine::Prefab _carTemplate;
    float _carInitialSpeed = 0;
    engine::MulticastDelegate<void(int)> _whenTutorialUnload;
};

} // namespace civic::game
