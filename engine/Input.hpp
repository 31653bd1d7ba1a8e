#pragma once

#include "engine/Math.hpp"

#include <vector>

namespace civic::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger. Positions are screen pixels with the origin at the bottom-left corner, y up.
struct Touch {
    int FingerId = 0;
    Vec2 Position;
    Vec2 DeltaPosition;
    TouchPhase Phase = TouchPhase::Began;
};

/// Raw pointer events fed by a platform (or a test) and resolved into per-frame touch phases. A
/// finger that goes down and up within one frame still shows Began in that frame and Ended in
/// the next, so no tap is lost at low frame rates.
class InputState {
public:
    /// The mouse's left button acts as finger MouseFingerId.
    static constexpr int MouseFingerId = 0;

    void FeedDown(int fingerId, Vec2 position);
    void FeedMove(int fingerId, Vec2 position);
    void FeedUp(int fingerId, Vec2 position);
    void FeedCancel(int fingerId);
    void FeedMouseMove(Vec2 position) { _pendingMouse = position; _mouseMoved = true; }
    void FeedMouseButton(int button, bool down);
    /// Wheel steps this frame (positive away from the user).
    void FeedScroll(float steps) { _pendingScroll += steps; }

    /// Turns the events fed since the last frame into this frame's touches and buttons.
    void BeginFrame();
    /// Whether the player did anything up to this frame: an event since the last one, or a finger or
    /// button still held.
    bool HadInput() const { return _hadInput; }

    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const { return _touches.at(static_cast<size_t>(index)); }
    const Touch* FindTouch(int fingerId) const;

    Vec2 MousePosition() const { return _mouse; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    float MouseScrollDelta() const { return _scroll; }

    void Reset();

private:
    struct Event {
        enum Kind { Down, Move, Up, Cancel } Type;
        int FingerId;
        Vec2 Position;
    };
    std::vector<Event> _pending;
    std::vector<Touch> _touches;
    Vec2 _mouse, _pendingMouse;
    bool _mouseMoved = false;
    bool _buttons[3]{}, _pendingButtons[3]{}, _downThisFrame[3]{}, _upThisFrame[3]{};
    bool _pressedSinceLast[3]{}, _releasedSinceLast[3]{};
    float _scroll = 0, _pendingScroll = 0;
    bool _hadInput = false;
};

/// Facade over the running application's InputState.
class Input {
public:
    static const std::vector<Touch>& Touches();
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static Vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float MouseScrollDelta();
};

/// Facade over the window's size in pixels.
class Screen {
public:
    static int Width();
    static int Height();
};

} // namespace civic::engine
