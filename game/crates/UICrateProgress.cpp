/*
 * Sets a mark's sprite and check mark through one shared helper, so the three states differ only
 * in their arguments, and an unset reference is skipped.
 */
#include "game/crates/UICrateProgress.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Image.hpp"

namespace civic::game {

void UICrateProgress::Show(const std::string& sprite, bool passed)
{
    if (_elements.Image)
        _elements.Image->SetSprite(sprite);
    if (_elements.Passed)
        _elements.Passed->SetActive(passed);
}

void UICrateProgress::SetPassed() { Show(_elements.On, true); }
void UICrateProgress::SetCurrent() { Show(_elements.On, false); }
void UICrateProgress::SetLocked() { Show(_elements.Off, false); }

} // namespace civic::game
