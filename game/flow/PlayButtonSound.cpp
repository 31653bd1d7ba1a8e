#include "game/flow/PlayButtonSound.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/AudioManager.hpp"

namespace civic::game {

void PlayButtonSound::Start()
{
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (auto* button = _button.Get())
        button->OnClick().Add(engine::Delegate<void()>(this, &PlayButtonSound::PlaySound));
}

void PlayButtonSound::OnDestroy()
{
    if (auto* button = _button.Get())
        button->OnClick().Remove(engine::Delegate<void()>(this, &PlayButtonSound::PlaySound));
}

void PlayButtonSound::PlaySound()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->PlayButtonClick();
}

} // namespace civic::game
