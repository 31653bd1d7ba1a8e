/*
 * Picks the filled or empty sprite for a star's image, if it has one.
 */
#include "game/widgets/StarIconUI.hpp"

#include "engine/ui/Image.hpp"

namespace civic::game {

void StarIconUI::Initialize(bool isFilled)
{
    if (auto* image = _starImage.Get())
        image->SetSprite(isFilled ? _filledStar : _emptyStar);
}

} // namespace civic::game
