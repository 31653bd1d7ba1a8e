#include "engine/ui/ScrollView.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFactory.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

namespace civic::engine {
namespace {

float Along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

/// How quickly the drag speed follows the finger, per second: the speed a flick leaves behind is
/// that of its last few frames, not of a pause before it or of its very last jitter.
constexpr float DragSpeedResponse = 10;

} // namespace

void ScrollView::SetContent(Ref<RectTransform> content)
{
    _content = std::move(content);
    PlaceContent();
}

void ScrollView::SetDecelerationRate(float rate) { _decelerationRate = std::clamp(rate, 0.0f, 1.0f); }

void ScrollView::SetVerticalIndicator(Ref<RectTransform> track, Ref<RectTransform> handle)
{
    _indicatorTrack = std::move(track);
    _indicatorHandle = std::move(handle);
}

RectTransform* ScrollView::Viewport() const { return GetGameObject().GetTransformAs<RectTransform>(); }

float ScrollView::ContentLength(int axis) const
{
    const RectTransform& content = *_content.Get();
    const float own = Along(content.SizeDelta(), axis);
    const LayoutGroup* group = nullptr;
    bool column = false;
    for (const auto& component : content.GetGameObject().Components()) {
        if (auto* v = dynamic_cast<const VerticalLayoutGroup*>(component.get()); v && v->Enabled()) {
            group = v;
            column = true;
            break;
        }
        if (auto* h = dynamic_cast<const HorizontalLayoutGroup*>(component.get()); h && h->Enabled()) {
            group = h;
            break;
        }
    }
    if (!group)
        return own;
    // A group that sizes its children along this axis takes its length from the content: there is
    // nothing to fit to.
    if (axis == 1 ? group->ChildControlHeight() : group->ChildControlWidth())
        return own;
    const bool alongGroup = (axis == 1) == column;
    const Padding& padding = group->GetPadding();
    const float pad = axis == 1 ? padding.Top + padding.Bottom : padding.Left + padding.Right;
    float sum = 0;
    float longest = 0;
    int count = 0;
    for (const Transform* child : content.Children()) {
        auto* rect = dynamic_cast<const RectTransform*>(child);
        if (!rect || !child->GetGameObject().ActiveSelf())
            continue;
        const float length = Along(rect->Rect().Size(), axis);
        sum += length;
        longest = std::max(longest, length);
        ++count;
    }
    if (!alongGroup)
        return pad + longest;
    return pad + sum + group->Spacing() * static_cast<float>(std::max(0, count - 1));
}

Vec2 ScrollView::MaxScrollPosition() const
{
    const RectTransform* view = Viewport();
    if (!view || !_content)
        return {};
    const Vec2 viewSize = view->Rect().Size();
    Vec2 max;
    if (_horizontal)
        max.x = std::max(0.0f, ContentLength(0) - viewSize.x);
    if (_vertical)
        max.y = std::max(0.0f, ContentLength(1) - viewSize.y);
    return max;
}

Vec2 ScrollView::Clamped(Vec2 position) const
{
    const Vec2 max = MaxScrollPosition();
    return {std::clamp(position.x, 0.0f, max.x), std::clamp(position.y, 0.0f, max.y)};
}

void ScrollView::SetScrollPosition(Vec2 position)
{
    _velocity = {};
    _position = Clamped(position);
    _previousPosition = _position;
    // A finger holding the content lets go of it: the code's position wins until the next drag.
    _dragging = false;
    PlaceContent();
}

void ScrollView::PlaceContent()
{
    RectTransform* content = _content.Get();
    if (!content || !Viewport())
        return;
    // The top-left corner is pinned; the axes that do not scroll stretch across the viewport.
    const Vec2 anchorMin{0, _vertical ? 1.0f : 0.0f};
    const Vec2 anchorMax{_horizontal ? 0.0f : 1.0f, 1};
    if (content->AnchorMin() != anchorMin || content->AnchorMax() != anchorMax)
        content->SetAnchors(anchorMin, anchorMax);
    if (content->Pivot() != Vec2{0, 1})
        content->SetPivot({0, 1});
    const Vec2 size{_horizontal ? ContentLength(0) : 0, _vertical ? ContentLength(1) : 0};
    if (content->SizeDelta() != size)
        content->SetSizeDelta(size);
    const Vec2 anchored{-_position.x, _position.y};
    if (content->AnchoredPosition() != anchored)
        content->SetAnchoredPosition(anchored);
}

void ScrollView::LateUpdate()
{
    if (!_content || !Viewport())
        return;
    const float dt = App().FrameTime().UnscaledDeltaTime();
    if (!_dragging) {
        if (!_inertia)
            _velocity = {};
        if (_velocity != Vec2{} && dt > 0) {
            _position += _velocity * dt;
            _velocity *= std::pow(_decelerationRate, dt);
            if (_velocity.Magnitude() < StopSpeed)
                _velocity = {};
        }
    }
    // Also after the content shrank (a child went) or the viewport grew.
    const Vec2 clamped = Clamped(_position);
    if (clamped.x != _position.x)
        _velocity.x = 0;
    if (clamped.y != _position.y)
        _velocity.y = 0;
    _position = clamped;
    if (_dragging && dt > 0) {
        const Vec2 frameVelocity = (_position - _previousPosition) / dt;
        _velocity = Vec2::Lerp(_velocity, frameVelocity, std::min(1.0f, dt * DragSpeedResponse));
    }
    _previousPosition = _position;
    PlaceContent();
    UpdateIndicator();
}

void ScrollView::OnDisable()
{
    _dragging = false;
    _velocity = {};
}

bool ScrollView::LocalPoint(Vec2 screenPoint, Vec2& local) const
{
    const RectTransform* view = Viewport();
    return view && RectTransform::ScreenPointToLocalPointInRectangle(*view, screenPoint, local);
}

void ScrollView::OnInitializePotentialDrag(PointerEventData& eventData)
{
    // A finger that lands on a gliding list means "stop", never "press what passes under me".
    if (_velocity.Magnitude() > CatchSpeed)
        eventData.SetEligibleForClick(false);
    _velocity = {};
}

void ScrollView::OnBeginDrag(PointerEventData& eventData)
{
    if (_dragging || !_content)
        return;
    Vec2 local;
    if (!LocalPoint(eventData.PressPosition(), local))
        return;
    _dragging = true;
    _dragPointer = eventData.PointerId();
    // From where the finger landed: the point it pressed stays under it, threshold included.
    _dragStartPointer = local;
    _dragStartPosition = _position;
    _previousPosition = _position;
    _velocity = {};
}

void ScrollView::OnDrag(PointerEventData& eventData)
{
    if (!_dragging || eventData.PointerId() != _dragPointer)
        return;
    Vec2 local;
    if (!LocalPoint(eventData.Position(), local))
        return;
    const Vec2 moved = local - _dragStartPointer;
    // Content follows the finger: a finger going up moves it up (further on), going left moves it left.
    Vec2 wanted = _dragStartPosition + Vec2{_horizontal ? -moved.x : 0, _vertical ? moved.y : 0};
    const Vec2 clamped = Clamped(wanted);
    if (clamped != wanted) {
        // Held at an end: turning back moves the content at once rather than after the overshoot.
        _dragStartPosition = clamped;
        _dragStartPointer = local;
    }
    _position = clamped;
    PlaceContent();
}

void ScrollView::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.PointerId() == _dragPointer)
        _dragging = false;
}

void ScrollView::OnScroll(PointerEventData& eventData)
{
    if (!_content)
        return;
    // A wheel turned away from the user goes back towards the start.
    const float steps = eventData.ScrollDelta().y;
    Vec2 wanted = _position;
    if (_vertical)
        wanted.y -= steps * _wheelStep;
    else if (_horizontal)
        wanted.x -= steps * _wheelStep;
    _velocity = {};
    _position = Clamped(wanted);
    _previousPosition = _position;
    if (_dragging)
        _dragStartPosition = _position;
    PlaceContent();
}

void ScrollView::UpdateIndicator()
{
    RectTransform* track = _indicatorTrack.Get();
    RectTransform* handle = _indicatorHandle.Get();
    if (!track || !handle)
        return;
    const float max = MaxScrollPosition().y;
    const bool shown = _vertical && max > 0;
    if (track->GetGameObject().ActiveSelf() != shown)
        track->GetGameObject().SetActive(shown);
    if (!shown)
        return;
    const float trackLength = track->Rect().height;
    const float viewLength = Viewport()->Rect().height;
    const float length = std::clamp(trackLength * viewLength / (viewLength + max), std::min(MinimumHandleLength, trackLength),
                                    trackLength);
    const Vec2 top{0.5f, 1};
    if (handle->AnchorMin() != top || handle->AnchorMax() != top)
        handle->SetAnchors(top, top);
    if (handle->Pivot() != top)
        handle->SetPivot(top);
    handle->SetSizeDelta({handle->SizeDelta().x, length});
    handle->SetAnchoredPosition({0, -(trackLength - length) * (_position.y / max)});
}

ScrollView& CreateScrollView(RectTransform& parent, std::string name, Vec2 size)
{
    RectTransform& viewport = CreateRect(parent, std::move(name), size);
    GameObject& object = viewport.GetGameObject();
    // Clear, but it catches the touches that land between the content's children.
    object.AddComponent<Image>().SetColor(Color{1, 1, 1, 0});
    object.AddComponent<RectMask>();
    auto& view = object.AddComponent<ScrollView>();
    view.SetContent(&CreateRect(viewport, "Content", size));
    return view;
}

} // namespace civic::engine
