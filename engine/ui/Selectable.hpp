#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace civic::engine {

/// Tints of a selectable's target graphic per state (multiplied into the graphic's own colour).
struct ColorBlock {
    Color NormalColor = Color::White();
    Color PressedColor{0.784f, 0.784f, 0.784f, 1};
    Color DisabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

enum class SelectionState { Normal, Pressed, Disabled };

/// A control that tracks the pointer over it and shows its state by tinting its target graphic
/// (by default the graphic on its own object). It counts as interactable when its own switch is
/// on and every canvas group above allows interaction; a group's change shows by the next draw.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    using KindOwner = Selectable;
    static constexpr std::uint32_t Kind = PassKind::Selectable;

    Selectable() : Component(Kind) {}

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// The own switch and the canvas groups together.
    bool IsInteractable() const;

    /// Unless one was set, the graphic on the control's own object (looked up when first needed,
    /// so the order in which the two components are added does not matter).
    Graphic* TargetGraphic() const;
    /// Null means no graphic is tinted.
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    SelectionState CurrentSelectionState() const;
    /// Held down with the pointer still over it.
    bool IsPressed() const { return _pointerDown && _pointerInside; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Canvas-group changes send the selectable no notice: the UI system re-applies the states
    // before drawing when a group or the hierarchy changed, and a graphic that comes later
    // asks for its tint.
    friend class UiRenderSystem;
    friend class Graphic;
    void ApplyTransition() const;

    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _targetGraphicAssigned = false;
    mutable Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
};

} // namespace civic::engine
