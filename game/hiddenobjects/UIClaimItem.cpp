#include "game/hiddenobjects/UIClaimItem.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace civic::game {

engine::RectTransform* UIClaimItem::RectTransform()
{
    if (!_rectTransform)
        _rectTransform = GetGameObject().GetTransformAs<engine::RectTransform>();
    return _rectTransform.Get();
}

bool UIClaimItem::HasFree() const { return !GetGameObject().ActiveSelf(); }

void UIClaimItem::Show(std::string sprite)
{
    if (auto* icon = _icon.Get()) {
        icon->SetSprite(std::move(sprite));
        icon->SetNativeSize();
    }
    GetGameObject().SetActive(true);
}

void UIClaimItem::Hide() { GetGameObject().SetActive(false); }

} // namespace civic::game
