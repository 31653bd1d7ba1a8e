#include "game/flow/PlayBuyButtonSound.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/AudioManager.hpp"

namespace civic::game {

void PlayBuyButtonSound::Start()
{
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    if (auto* button = _button.Get())
        button->OnClick().Add(engine::Delegate<void()>(this, &PlayBuyButtonSound::PlaySound));
}

void PlayBuyButtonSound::OnDestroy()
{
    if (auto* button = _button.Get())
        button->OnClick().Remove(engine::Delegate<void()>(this, &PlayBuyButtonSound::PlaySound));
}

void PlayBuyButtonSound::PlaySound()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->PlayBuyCoins();
}

} // namespace civic::game
