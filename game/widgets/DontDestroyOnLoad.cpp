/*
 * Registers its object with the application as soon as it wakes.
 */
#include "game/widgets/DontDestroyOnLoad.hpp"

#include "engine/Application.hpp"

namespace civic::game {

void DontDestroyOnLoad::Awake() { App().DontDestroyOnLoad(GetGameObject()); }

} // namespace civic::game
