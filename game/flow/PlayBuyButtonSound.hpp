#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace civic::engine {
class Button;
}

namespace civic::game {

/// Plays the click and coins sounds on every click of the button on its object (purchases).
/// The button is looked up on the same object at start.
class PlayBuyButtonSound : public engine::Component {
public:
    engine::Button* Button() const { return _button.Get(); }
    void PlaySound();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
};

} // namespace civic::game
