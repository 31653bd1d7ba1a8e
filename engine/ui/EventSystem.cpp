#include "engine/ui/EventSystem.hpp"

#include "engine/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ExecuteEvents.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiRenderSystem.hpp"

#include <algorithm>

namespace civic::engine {

EventSystem::EventSystem(Application& app) : _app(app) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current()
{
    auto* app = Application::Current();
    return app ? app->GetSystem<EventSystem>() : nullptr;
}

float EventSystem::PixelDragThreshold() const
{
    Vec2 output = _app.Display().GetRenderer().OutputSize();
    Vec2 reference = Canvas::DefaultReferenceResolution;
    float scale = output.x > 0 && output.y > 0 ? std::min(output.x / reference.x, output.y / reference.y) : 1;
    return std::max(1.0f, _dragThreshold * scale);
}

const PointerEventData* EventSystem::FindPointer(int fingerId) const
{
    for (auto& p : _pointers)
        if (p->Data.PointerId() == fingerId && p->Tracked)
            return &p->Data;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const
{
    if (!_enabled)
        return false;
    const PointerEventData* data = FindPointer(fingerId);
    return data && data->PointerCurrentRaycast().IsValid() && !data->PointerCurrentRaycast().FromWorld;
}

EventSystem::Pointer& EventSystem::PointerFor(int fingerId)
{
    for (auto& p : _pointers)
        if (p->Data.PointerId() == fingerId)
            return *p;
    auto& p = _pointers.emplace_back(std::make_unique<Pointer>());
    p->Data.SetPointerId(fingerId);
    return *p;
}

void EventSystem::SetEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (enabled)
        return;
    // A pointer whose events are being delivered is finished by its own processing, which sees
    // the switch; cancelling it here too would send its up twice.
    for (size_t i = 0; i < _pointers.size(); ++i)
        if (!_pointers[i]->Busy)
            Cancel(*_pointers[i]);
}

void EventSystem::EarlyUpdate()
{
    const auto& touches = _app.Inputs().Touches();
    for (auto& p : _pointers) {
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.FingerId == p->Data.PointerId(); });
        if (!present && (p->Pressed || !p->Data.Hovered().empty()))
            Cancel(*p); // the finger vanished without lifting (input reset)
        if (!present)
            p->Tracked = false;
    }
    if (!_enabled) {
        for (auto& p : _pointers)
            p->Tracked = false;
        return;
    }
    for (size_t i = 0; i < touches.size() && _enabled; ++i) {
        Touch touch = touches[i];
        ProcessTouch(touch);
    }
    if (const float wheel = _app.Inputs().MouseScrollDelta(); wheel != 0 && _enabled)
        SendScroll(wheel);
}

void EventSystem::SendScroll(float wheelSteps)
{
    const Vec2 mouse = _app.Inputs().MousePosition();
    RaycastResult hit = RaycastUi(mouse);
    if (!hit.IsValid())
        return;
    // Its own record: the wheel must not disturb a press or drag the mouse's finger has under way.
    PointerEventData data;
    data.SetPointerId(InputState::MouseFingerId);
    data.SetPosition(mouse);
    data.SetPressPosition(mouse);
    data.SetScrollDelta({0, wheelSteps});
    data.SetPointerEnter(hit.Target.Get());
    data.SetPointerCurrentRaycast(std::move(hit));
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.PointerEnter(), data, &IScrollHandler::OnScroll);
}

void EventSystem::ProcessTouch(const Touch& touch)
{
    Pointer& pointer = PointerFor(touch.FingerId);
    PointerEventData& data = pointer.Data;
    const bool wasTracked = pointer.Tracked;
    pointer.Tracked = true;
    pointer.Busy = true;

    if (touch.Phase == TouchPhase::Began)
        data.SetDelta({});
    else
        data.SetDelta(wasTracked ? touch.Position - data.Position() : touch.DeltaPosition);
    data.SetPosition(touch.Position);
    RaycastResult hit = Raycast(touch.Position);
    data.SetPointerCurrentRaycast(hit);
    GameObject* over = hit.Target.Get();

    switch (touch.Phase) {
    case TouchPhase::Began:
        if (pointer.Pressed)
            Cancel(pointer); // a new press on a finger whose lift was never seen
        UpdateHover(pointer, over);
        if (_enabled)
            Press(pointer, hit);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        UpdateHover(pointer, over);
        if (_enabled)
            Drag(pointer);
        break;
    case TouchPhase::Ended:
        Drag(pointer);
        if (_enabled)
            UpdateHover(pointer, over);
        Release(pointer, over, false);
        UpdateHover(pointer, nullptr);
        break;
    case TouchPhase::Canceled: Cancel(pointer); break;
    }
    if (!_enabled && (pointer.Pressed || !data.Hovered().empty()))
        Cancel(pointer); // input was switched off by one of the handlers just called
    pointer.Busy = false;
}

void EventSystem::Press(Pointer& pointer, const RaycastResult& hit)
{
    PointerEventData& data = pointer.Data;
    data.SetEligibleForClick(true);
    data.SetDragging(false);
    data.SetPressPosition(data.Position());
    data.SetPointerPressRaycast(hit);
    GameObject* over = hit.Target.Get();

    GameObject* pressed
        = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const double now = _app.FrameTime().UnscaledTimeSinceStart();
    if (pressed && pressed == pointer.LastPress.Get() && now - data.ClickTime() < MultiClickInterval)
        data.SetClickCount(data.ClickCount() + 1);
    else
        data.SetClickCount(1);
    data.SetClickTime(now);
    pointer.LastPress = pressed;
    data.SetPointerPress(pressed);
    data.SetRawPointerPress(over);
    data.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    pointer.Pressed = true;
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.PointerDrag(), data,
                                                           &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(Pointer& pointer)
{
    PointerEventData& data = pointer.Data;
    GameObject* dragged = data.PointerDrag();
    if (!pointer.Pressed || !dragged || data.Delta() == Vec2{})
        return;
    if (!data.Dragging()) {
        const float threshold = PixelDragThreshold();
        if ((data.Position() - data.PressPosition()).SqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(dragged, data, &IBeginDragHandler::OnBeginDrag);
        data.SetDragging(true);
    }
    if (GameObject* pressed = data.PointerPress(); pressed && pressed != dragged) {
        data.SetEligibleForClick(false);
        data.SetPointerPress(nullptr);
        data.SetRawPointerPress(nullptr);
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    }
    if (_enabled)
        ExecuteEvents::Execute<IDragHandler>(dragged, data, &IDragHandler::OnDrag);
}

void EventSystem::Release(Pointer& pointer, GameObject* over, bool canceled)
{
    if (!pointer.Pressed)
        return;
    pointer.Pressed = false;
    PointerEventData& data = pointer.Data;
    if (GameObject* pressed = data.PointerPress()) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
        bool click = !canceled && _enabled && data.EligibleForClick()
                  && pressed == ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (click)
            ExecuteEvents::Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
    }
    if (GameObject* dragged = data.PointerDrag(); dragged && data.Dragging())
        ExecuteEvents::Execute<IEndDragHandler>(dragged, data, &IEndDragHandler::OnEndDrag);
    data.SetEligibleForClick(false);
    data.SetPointerPress(nullptr);
    data.SetRawPointerPress(nullptr);
    data.SetPointerDrag(nullptr);
    data.SetDragging(false);
}

void EventSystem::Cancel(Pointer& pointer)
{
    const bool wasBusy = pointer.Busy;
    pointer.Busy = true;
    Release(pointer, nullptr, true);
    UpdateHover(pointer, nullptr);
    pointer.Busy = wasBusy;
}

void EventSystem::UpdateHover(Pointer& pointer, GameObject* over)
{
    PointerEventData& data = pointer.Data;
    auto& hovered = data.Hovered();
    // Exit whatever is no longer on the chain from the new object upwards (innermost first, the
    // order in which they were entered), then enter what is new on it.
    for (size_t i = 0; i < hovered.size();) {
        GameObject* object = hovered[i].Get();
        if (object && over && over->GetTransform().IsChildOf(&object->GetTransform())) {
            ++i;
            continue;
        }
        hovered.erase(hovered.begin() + static_cast<std::ptrdiff_t>(i));
        ExecuteEvents::Execute<IPointerExitHandler>(object, data, &IPointerExitHandler::OnPointerExit);
    }
    data.SetPointerEnter(over);
    if (!over)
        return;
    size_t insertAt = 0;
    for (Transform* t = &over->GetTransform(); t; t = t->Parent()) {
        GameObject* object = &t->GetGameObject();
        bool known
            = std::any_of(hovered.begin(), hovered.end(), [&](const Ref<GameObject>& h) { return h.Get() == object; });
        if (known)
            break; // everything above is already entered
        hovered.insert(hovered.begin() + static_cast<std::ptrdiff_t>(insertAt++), Ref<GameObject>(object));
        ExecuteEvents::Execute<IPointerEnterHandler>(object, data, &IPointerEnterHandler::OnPointerEnter);
    }
}

RaycastResult EventSystem::Raycast(Vec2 screenPoint)
{
    RaycastResult result = RaycastUi(screenPoint);
    if (result.IsValid() || !_worldRaycast)
        return result;
    if (GameObject* world = _worldRaycast(screenPoint))
        return {world, screenPoint, true};
    return {};
}

RaycastResult EventSystem::RaycastUi(Vec2 screenPoint)
{
    auto* ui = _app.GetSystem<UiRenderSystem>();
    if (!ui)
        return {};
    const auto& canvases = ui->SortedCanvases();
    for (size_t i = canvases.size(); i-- > 0;) {
        canvases[i]->Refresh();
        Transform& top = canvases[i]->GetTransform();
        if (GameObject* hit = HitNode(top, UiPassFrame::AboveOf(top), *canvases[i], screenPoint))
            return {hit, screenPoint, false};
    }
    return {};
}

GameObject* EventSystem::HitNode(Transform& node, const UiPassFrame& above, const Canvas& canvas, Vec2 screenPoint)
{
    RectTransform* rect = nullptr;
    UiPassFrame frame;
    if (!above.Enter(node, rect, frame))
        return nullptr;
    // A mask's cut only narrows further down: outside it, nothing below can be hit either.
    if (frame.HasClip && !frame.InsideClip(canvas.ScreenToWorldPoint(screenPoint).XY()))
        return nullptr;
    GameObject& object = node.GetGameObject();
    const auto& components = object.Components();
    // Children are drawn over their parent and later siblings over earlier ones: look there first.
    const auto& children = node.Children();
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = HitNode(*children[i], frame, canvas, screenPoint))
            return hit;
    if (!frame.Groups.BlocksRaycasts || !rect)
        return nullptr;
    for (auto& component : components) {
        auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (!graphic || !graphic->Enabled() || !graphic->RaycastTarget())
            continue;
        Vec2 local;
        // A collapsed element (zero scale) has no inverse and cannot be hit.
        if (frame.World.Invert(canvas.ScreenToWorldPoint(screenPoint).XY(), local) && frame.Area.Contains(local))
            return &object;
    }
    return nullptr;
}

} // namespace civic::engine
