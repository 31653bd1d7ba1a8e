#include "game/media/ButtonSound.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace civic::game {

void ButtonSound::Start()
{
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (auto* button = _button.Get())
        button->OnClick().Add(engine::Delegate<void()>(this, &ButtonSound::PlaySound));
}

void ButtonSound::OnDestroy()
{
    if (auto* button = _button.Get())
        button->OnClick().Remove(engine::Delegate<void()>(this, &ButtonSound::PlaySound));
}

} // namespace civic::game
