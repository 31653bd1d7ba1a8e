#pragma once

#include "game/tutorial/TutorialManager.hpp"
#include "game/tutorial/TutorialMayorPicture.hpp"

#include <array>

namespace civic::game {

/// The tutorial's words and pictures: what the mayor shows in each of the five steps. Empty when
/// the content has no tutorial file (the mayor then shows its panel without words).
struct TutorialContent {
    std::array<TutorialMayorPicture, TutorialManager::Steps> Mayor;
};

} // namespace civic::game
