#pragma once

#include <string>

namespace civic::game {

/// What the mayor shows in one tutorial step: the picture and the words in its speech bubble.
struct TutorialMayorPicture {
    /// Art name; empty keeps the picture shown before.
    std::string Sprite;
    std::string Speech;
};

} // namespace civic::game
