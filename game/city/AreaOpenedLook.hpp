#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "kit/GameEvents.hpp"

namespace civic::engine {
class GameObject;
}

namespace civic::game {

class UnlockAreaPlacement;

/// What a bought area shows where its placement stood: a look of its own (the arch of the station it
/// opened) that waits hidden until the area is bought, then stays for good, after restarts too.
/// The look must not be the placement's own object or a child of it: a bought placement hides itself.
class AreaOpenedLook : public engine::Component {
public:
    // Scene data.
    void SetPlacement(engine::Ref<UnlockAreaPlacement> placement) { _placement = std::move(placement); }
    engine::GameObject* Look() const { return _look.Get(); }
    void SetLook(engine::Ref<engine::GameObject> look) { _look = std::move(look); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAreaUnlocked(const kit::GameEvents::AreaUnlocked& e);
    void Show(bool shown);

    engine::Ref<UnlockAreaPlacement> _placement;
    engine::Ref<engine::GameObject> _look;
    bool _listening = false;
};

} // namespace civic::game
