#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace civic::engine {
class Button;
}

namespace civic::game {

/// A sound played on every click of the button on the same object, which is looked up at start;
/// each kind says which sound.
class ButtonSound : public engine::Component {
public:
    engine::Button* Button() const { return _button.Get(); }
    virtual void PlaySound() = 0;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
};

} // namespace civic::game
