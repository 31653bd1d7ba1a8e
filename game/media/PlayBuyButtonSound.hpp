#pragma once

#include "game/media/ButtonSound.hpp"

namespace civic::game {

/// Plays the click and coins sounds (purchases) on every click of the button on its object.
class PlayBuyButtonSound : public ButtonSound {
public:
    void PlaySound() override;
};

} // namespace civic::game
