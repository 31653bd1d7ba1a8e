#pragma once

#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace civic::engine {
class Image;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

/// A horizontal slider from 0 to 1 on the track it sits on: a press or a drag anywhere on the track
/// sets the value under the finger, the fill shows it, and every change the player makes is raised.
class VolumeSlider : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler {
public:
    // Scene data.
    void SetFill(engine::Ref<engine::Image> fill) { _fill = std::move(fill); }

    float Value() const { return _value; }
    /// Shows `value` (clamped to 0..1) without raising ValueChanged.
    void SetValueWithoutNotify(float value);
    /// Raised with the new value after every press and drag step.
    engine::MulticastDelegate<void(float)>& ValueChanged() { return _valueChanged; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    void SetFromScreen(engine::Vec2 screenPoint);

    engine::Ref<engine::Image> _fill;
    float _value = 1;
    engine::MulticastDelegate<void(float)> _valueChanged;
};

} // namespace civic::game
