/*
 * Writes one kind's found count into its list entry, showing either the label or the check mark,
 * and skips an unset reference.
 */
#include "game/crates/UINewHOItem.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <fmt/format.h>

namespace civic::game {

engine::RectTransform* UINewHOItem::Icon() const
{
    return _elements.Icon ? _elements.Icon->GetRectTransform() : nullptr;
}

void UINewHOItem::Setup(const std::string& icon, int count, int max)
{
    if (_elements.Icon)
        _elements.Icon->SetSprite(icon);
    // At 2 of 3 the label reads "2/3"; at 3 of 3 the check mark replaces it.
    const bool done = count >= max;
    if (_elements.Label) {
        _elements.Label->SetText(fmt::format("{}/{}", count, max));
        _elements.Label->GetGameObject().SetActive(!done);
    }
    if (_elements.Passed)
        _elements.Passed->SetActive(done);
}

} // namespace civic::game
