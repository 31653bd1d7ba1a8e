#pragma once

#include "game/media/ButtonSound.hpp"

namespace civic::game {

/// Plays the click sound on every click of the button on its object.
class PlayButtonSound : public ButtonSound {
public:
    void PlaySound() override;
};

} // namespace civic::game
