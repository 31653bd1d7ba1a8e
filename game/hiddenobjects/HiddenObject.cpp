/*
 * Handles taps on a placed object and switches its hint marker and draw order. References to the
 * marker and the renderers may be empty or dead, and each use checks them first.
 */
#include "game/hiddenobjects/HiddenObject.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/world/WorldRenderer.hpp"
#include "game/input/CanvasRaycaster.hpp"

namespace civic::game {

void HiddenObject::ShowHint()
{
    if (auto* hint = _hint.Get())
        hint->SetActive(true);
}

void HiddenObject::HideHint()
{
    if (auto* hint = _hint.Get())
        hint->SetActive(false);
}

bool HiddenObject::IsHintShown() const
{
    // An object without a marker counts as not shown.
    const auto* hint = _hint.Get();
    return hint && hint->ActiveSelf();
}

void HiddenObject::UpdateSortingLayer(int layer, int order)
{
    for (const auto& renderer : _spriteRenderers) {
        if (auto* r = renderer.Get()) {
            r->SetSortingLayerID(layer);
            r->SetSortingOrder(order);
        }
    }
}

void HiddenObject::OnPointerClick(engine::PointerEventData& eventData)
{
    // Both refusals come before any change, so an ignored tap leaves the hint as it was. Without a
    // raycaster instance the UI check is skipped and the tap counts.
    if (!_interactable)
        return;
    if (CanvasRaycaster::HasInstance() && CanvasRaycaster::Instance()->IsPointerOverUI({eventData.Position(), 0}))
        return;
    HideHint();
    // A listener may destroy this object; the list is invoked over a snapshot.
    _clicked.Invoke(*this);
}

} // namespace civic::game
