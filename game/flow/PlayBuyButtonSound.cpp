/*
 * Plays the coin sound through the shared audio manager, silent when none exists.
 */
#include "game/flow/PlayBuyButtonSound.hpp"

#include "game/flow/AudioManager.hpp"

namespace civic::game {

void PlayBuyButtonSound::PlaySound()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->PlayBuyCoins();
}

} // namespace civic::game
