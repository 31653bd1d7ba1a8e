#include "game/stations/PanelBonusItemUI.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <utility>

namespace civic::game {

void PanelBonusItemUI::Initialize(const std::string& sprite)
{
    if (_icon)
        _icon->SetSprite(sprite);
}

void PanelBonusItemUI::Initialize(const std::string& sprite, std::string text)
{
    Initialize(sprite);
    if (_label)
        _label->SetText(std::move(text));
}

} // namespace civic::game
