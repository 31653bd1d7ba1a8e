#include "game/media/PlayButtonSound.hpp"

#include "game/media/AudioManager.hpp"

namespace civic::game {

void PlayButtonSound::PlaySound()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->PlayButtonClick();
}

} // namespace civic::game
