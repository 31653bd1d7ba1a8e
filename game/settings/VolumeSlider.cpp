/*
 * Maps the position of a press or drag to a fraction of the track's width, which sets the fill and
 * is then sent to the listeners.
 */
#include "game/settings/VolumeSlider.hpp"

#include "engine/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace civic::game {

void VolumeSlider::SetValueWithoutNotify(float value)
{
    // Clamping alone would let a NaN through, so a value that is not finite becomes 1.
    _value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
    if (auto* fill = _fill.Get())
        fill->SetFillAmount(_value);
}

void VolumeSlider::OnPointerDown(engine::PointerEventData& eventData) { SetFromScreen(eventData.Position()); }
void VolumeSlider::OnBeginDrag(engine::PointerEventData& eventData) { SetFromScreen(eventData.Position()); }
void VolumeSlider::OnDrag(engine::PointerEventData& eventData) { SetFromScreen(eventData.Position()); }

void VolumeSlider::SetFromScreen(engine::Vec2 screenPoint)
{
    auto* track = GetGameObject().GetTransformAs<engine::RectTransform>();
    engine::Vec2 local;
    if (!track || !engine::RectTransform::ScreenPointToLocalPointInRectangle(*track, screenPoint, local))
        return;
    const engine::Rect rect = track->Rect();
    if (rect.width <= 0)
        return;
    // With a left edge of -150 and a width of 300, a local x of -75 gives 0.25; beyond either end
    // the clamp holds the value at 0 or 1.
    SetValueWithoutNotify((local.x - rect.x) / rect.width);
    _valueChanged.Invoke(_value);
}

} // namespace civic::game
