#include "engine/ui/Graphic.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace civic::engine {

void Graphic::OnEnable()
{
    if (auto* selectable = GetComponent<Selectable>(); selectable && selectable->IsActiveAndEnabled())
        selectable->ApplyTransition();
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetTransformAs<RectTransform>(); }

Canvas* Graphic::GetCanvas() const
{
    auto* rect = GetRectTransform();
    return rect ? rect->RootCanvas() : nullptr;
}

} // namespace civic::engine
