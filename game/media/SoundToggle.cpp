/*
 * Keeps an icon in step with the audio manager's music state. A click only asks the manager to
 * toggle; the icon itself is redrawn by UpdateData, which is subscribed to StateChanged.
 */
#include "game/media/SoundToggle.hpp"

#include "engine/ui/Image.hpp"
#include "game/media/AudioManager.hpp"

namespace civic::game {

void SoundToggle::Start()
{
    if (AudioManager::HasInstance()) {
        AudioManager::Instance()->StateChanged().Add(engine::Delegate<void()>(this, &SoundToggle::UpdateData));
        _listening = true;
    }
    // Draws the first state, since the subscription only reports later changes; without a manager
    // the icon shows `_on`.
    UpdateData();
}

void SoundToggle::OnDestroy()
{
    if (_listening && AudioManager::HasInstance())
        AudioManager::Instance()->StateChanged().Remove(engine::Delegate<void()>(this, &SoundToggle::UpdateData));
    _listening = false;
}

void SoundToggle::UpdateData()
{
    auto* icon = _icon.Get();
    if (!icon)
        return;
    const bool muted = AudioManager::HasInstance() && AudioManager::Instance()->IsMusicMuted();
    icon->SetSprite(muted ? _off : _on);
}

void SoundToggle::OnCLick()
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->ToggleMusic();
}

} // namespace civic::game
