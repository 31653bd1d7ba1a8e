#pragma once

#include "engine/EngineSystem.hpp"
#include "engine/Input.hpp"
#include "engine/ui/UiPassFrame.hpp"
#include "engine/ui/PointerEventData.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace civic::engine {

class Application;
class Canvas;

/// Routes the frame's touches (the mouse's left button is finger 0) to UI elements first.
///
/// Each frame, for every finger, the topmost hit is found: canvases from the highest sorting
/// order down, and within a canvas the element drawn last (later siblings and children on top).
/// A hit is a graphic that is active, enabled, a raycast target and not under a canvas group
/// that stops blocking hits. Events go to the nearest handler from the hit upwards: down when a
/// finger lands; up to the object that took the press; click when it is released over that same
/// object; enter and exit as the finger moves onto and off objects (and exit for all on lifting);
/// begin-drag, drag and end-drag once the finger has moved PixelDragThreshold() from where it
/// landed. A drag handled by another object than the press takes the gesture over: the pressed
/// object gets its up and no click; the drag handler found at the press hears of it at once
/// (initialize-potential-drag) and may cancel the click. A turn of the mouse wheel goes as a scroll
/// event to the nearest scroll handler from the UI element under the mouse upwards. Buttons check
/// their own and their canvas groups' interactable switches.
///
/// World seam: when no UI element is hit, the world raycast (if one is set) is asked for a world
/// object under the point; that object then gets the same events through the same handler
/// interfaces, but IsPointerOverGameObject stays false for it. The collider system plugs in there.
class EventSystem : public EngineSystem {
public:
    /// Before other early systems, so they can ask IsPointerOverGameObject for this frame.
    static constexpr int SystemOrder = -100;
    /// Pixels a finger must travel before a drag starts, on an output of the canvases' reference
    /// resolution (1080×1920, about a phone's); scaled with the output like the UI, so that the
    /// same physical gesture starts a drag on a smaller window.
    static constexpr float DefaultDragThreshold = 10;
    /// Presses on the same object closer than this (unscaled seconds) count up ClickCount.
    static constexpr double MultiClickInterval = 0.3;

    /// The world object under a screen point, or null.
    using WorldRaycast = std::function<GameObject*(Vec2 screenPoint)>;

    explicit EventSystem(Application& app);
    ~EventSystem() override;

    /// The running application's event system, or null.
    static EventSystem* Current();

    int Order() const override { return SystemOrder; }
    void EarlyUpdate() override;

    bool Enabled() const { return _enabled; }
    /// Off: no events at all (UI or world) and no pointer is over anything. Switching off ends
    /// every gesture at once as a cancel (up, end-drag and exit, never a click).
    void SetEnabled(bool enabled);

    /// Whether the finger is over a UI element this frame (also in the frame it lifts).
    bool IsPointerOverGameObject(int fingerId = InputState::MouseFingerId) const;
    /// The topmost UI hit, else the world raycast's answer.
    RaycastResult Raycast(Vec2 screenPoint);
    RaycastResult RaycastUi(Vec2 screenPoint);

    /// The drag threshold in output pixels for the current output size.
    float PixelDragThreshold() const;
    /// The threshold at the reference resolution, in pixels.
    void SetDragThreshold(float referencePixels) { _dragThreshold = referencePixels; }

    void SetWorldRaycast(WorldRaycast raycast) { _worldRaycast = std::move(raycast); }

    /// The finger's pointer while it is tracked (this frame), else null.
    const PointerEventData* FindPointer(int fingerId) const;

private:
    struct Pointer {
        PointerEventData Data;
        bool Tracked = false; ///< its finger is in this frame's touches
        bool Pressed = false; ///< a press is under way (down sent, no up yet)
        bool Busy = false;    ///< its events are being delivered
        Ref<GameObject> LastPress;
    };

    Pointer& PointerFor(int fingerId);
    void ProcessTouch(const Touch& touch);
    void Press(Pointer& pointer, const RaycastResult& hit);
    void Drag(Pointer& pointer);
    void Release(Pointer& pointer, GameObject* over, bool canceled);
    void Cancel(Pointer& pointer);
    void UpdateHover(Pointer& pointer, GameObject* over);
    void SendScroll(float wheelSteps);
    GameObject* HitNode(Transform& node, const UiPassFrame& above, const Canvas& canvas, Vec2 screenPoint);

    Application& _app;
    bool _enabled = true;
    float _dragThreshold = DefaultDragThreshold;
    WorldRaycast _worldRaycast;
    std::vector<std::unique_ptr<Pointer>> _pointers; ///< kept per finger id; stable addresses
};

} // namespace civic::engine
