/*
 * Shows a sprite on the item's image at its native size, and does nothing while no image is set.
 */
#include "game/rewards/ChestItem.hpp"

#include "engine/ui/Image.hpp"

namespace civic::game {

void ChestItem::UpdateData(const std::string& sprite)
{
    if (!_image)
        return;
    _image->SetSprite(sprite);
    _image->SetNativeSize();
}

} // namespace civic::game
