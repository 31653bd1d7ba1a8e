#include "engine/Input.hpp"

#include "engine/Application.hpp"

#include <algorithm>

namespace civic::engine {

void InputState::FeedDown(int fingerId, Vec2 position) { _pending.push_back({Event::Down, fingerId, position}); }
void InputState::FeedMove(int fingerId, Vec2 position) { _pending.push_back({Event::Move, fingerId, position}); }
void InputState::FeedUp(int fingerId, Vec2 position) { _pending.push_back({Event::Up, fingerId, position}); }
void InputState::FeedCancel(int fingerId) { _pending.push_back({Event::Cancel, fingerId, {}}); }

void InputState::FeedMouseButton(int button, bool down)
{
    if (button < 0 || button > 2)
        return;
    _pendingButtons[button] = down;
    if (down)
        _pressedSinceLast[button] = true;
    else
        _releasedSinceLast[button] = true;
}

const Touch* InputState::FindTouch(int fingerId) const
{
    for (auto& t : _touches)
        if (t.FingerId == fingerId)
            return &t;
    return nullptr;
}

void InputState::BeginFrame()
{
    _hadInput = !_pending.empty() || _mouseMoved || _pendingScroll != 0 || _touches.size() > 0
                || std::any_of(std::begin(_pressedSinceLast), std::end(_pressedSinceLast), [](bool b) { return b; })
                || std::any_of(std::begin(_releasedSinceLast), std::end(_releasedSinceLast), [](bool b) { return b; })
                || std::any_of(std::begin(_buttons), std::end(_buttons), [](bool b) { return b; });
    // Fingers that ended last frame are gone now.
    std::erase_if(_touches, [](const Touch& t) { return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled; });
    for (auto& t : _touches) {
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = {};
    }

    std::vector<Event> deferred;
    std::vector<int> begunNow;
    for (auto& e : _pending) {
        auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.FingerId == e.FingerId; });
        bool begun = std::find(begunNow.begin(), begunNow.end(), e.FingerId) != begunNow.end();
        switch (e.Type) {
        case Event::Down:
            if (it == _touches.end()) {
                _touches.push_back({e.FingerId, e.Position, {}, TouchPhase::Began});
                begunNow.push_back(e.FingerId);
            }
            break;
        case Event::Move:
            if (it != _touches.end()) {
                it->DeltaPosition += e.Position - it->Position;
                it->Position = e.Position;
                if (!begun)
                    it->Phase = TouchPhase::Moved;
            }
            break;
        case Event::Up:
        case Event::Cancel:
            if (it != _touches.end()) {
                if (begun) {
                    deferred.push_back(e); // keep Began visible for one frame
                } else {
                    if (e.Type == Event::Up) {
                        it->DeltaPosition += e.Position - it->Position;
                        it->Position = e.Position;
                    }
                    it->Phase = e.Type == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
            }
            break;
        }
    }
    _pending = std::move(deferred);

    for (int b = 0; b < 3; ++b) {
        bool was = _buttons[b];
        _downThisFrame[b] = _pressedSinceLast[b] || (!was && _pendingButtons[b]);
        _upThisFrame[b] = _releasedSinceLast[b] || (was && !_pendingButtons[b]);
        _buttons[b] = _pendingButtons[b];
        _pressedSinceLast[b] = _releasedSinceLast[b] = false;
    }
    if (_mouseMoved)
        _mouse = _pendingMouse;
    _mouseMoved = false;
    _scroll = _pendingScroll;
    _pendingScroll = 0;
}

bool InputState::GetMouseButton(int button) const { return button >= 0 && button < 3 && (_buttons[button] || _downThisFrame[button]); }
bool InputState::GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && _downThisFrame[button]; }
bool InputState::GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && _upThisFrame[button]; }

void InputState::Reset() { *this = InputState{}; }

namespace {
InputState& State() { return Application::Current()->Inputs(); }
} // namespace

const std::vector<Touch>& Input::Touches() { return State().Touches(); }
int Input::TouchCount() { return State().TouchCount(); }
const Touch& Input::GetTouch(int index) { return State().GetTouch(index); }
Vec2 Input::MousePosition() { return State().MousePosition(); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
float Input::MouseScrollDelta() { return State().MouseScrollDelta(); }

int Screen::Width() { return static_cast<int>(Application::Current()->Display().GetRenderer().OutputSize().x); }
int Screen::Height() { return static_cast<int>(Application::Current()->Display().GetRenderer().OutputSize().y); }

} // namespace civic::engine
