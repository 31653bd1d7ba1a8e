/*
 * Hands the button's sound to the audio manager; without one, nothing plays.
 */
#include "game/media/PlayBuyButtonSound.hpp"

#include "game/media/AudioManager.hpp"

namespace civic::game {

void PlayBuyButtonSound::PlaySound()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->PlayBuyCoins();
}

} // namespace civic::game
