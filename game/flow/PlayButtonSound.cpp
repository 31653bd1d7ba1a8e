/*
 * Plays the button click through the shared audio manager, silent when none exists.
 */
#include "game/flow/PlayButtonSound.hpp"

#include "game/flow/AudioManager.hpp"

namespace civic::game {

void PlayButtonSound::PlaySound()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->PlayButtonClick();
}

} // namespace civic::game
