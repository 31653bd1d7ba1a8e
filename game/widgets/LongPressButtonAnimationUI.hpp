#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace civic::engine {
class Button;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

/// A button that repeats while held (the station panel's upgrade button): a press raises OnPress at
/// once, OnLongPress InitialDelay later and then every LongPressInterval while the finger stays
/// down, and OnRelease when the finger lifts or leaves. Its art shows "active" or "pasive" by
/// availability and plays "press", "long_press" and "idle".
///
/// It must sit on the button's object (or a parent of the part that is hit) to hear the pointer.
/// Times are game time.
class LongPressButtonAnimationUI : public engine::Component,
                                   public engine::IPointerDownHandler,
                                   public engine::IPointerUpHandler,
                                   public engine::IPointerExitHandler {
public:
    static constexpr const char* ActiveSkinName = "active";
    static constexpr const char* InactiveSkinName = "pasive";
    static constexpr const char* IdleAnimationName = "idle";
    static constexpr const char* PressAnimationName = "press";
    static constexpr const char* LongPressAnimationName = "long_press";
    /// From the press to the first OnLongPress.
    static constexpr float InitialDelay = 0.3f;
    static constexpr float DefaultLongPressInterval = 0.2f;

    // Scene data.
    engine::Button* Button() const { return _button.Get(); }
    void SetButton(engine::Ref<engine::Button> button) { _button = std::move(button); }
    engine::SkeletonAnimation* ButtonArt() const { return _buttonArt.Get(); }
    void SetButtonArt(engine::Ref<engine::SkeletonAnimation> art) { _buttonArt = std::move(art); }
    float LongPressInterval() const { return _longPressInterval; }
    void SetLongPressInterval(float seconds) { _longPressInterval = seconds; }

    engine::Action<>& OnPress() { return _onPress; }
    engine::Action<>& OnLongPress() { return _onLongPress; }
    engine::Action<>& OnRelease() { return _onRelease; }
    bool IsPressed() const { return _isPressed; }

    /// Nothing without a button or when the button already is so. Otherwise the button's
    /// interactable switch and skin follow; becoming unavailable ends a hold without OnRelease.
    void SetAvailable(bool isAvailable);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Ends a hold: not pressed, no repeat, art idle.
    void Stop();
    void Release();
    void PlayIdle();
    engine::Task<> RepeatWhilePressed();
    bool ButtonUsable() const;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SkeletonAnimation> _buttonArt;
    float _longPressInterval = DefaultLongPressInterval;
    bool _isPressed = false;
    engine::Coroutine _repeatRoutine;
    engine::Action<> _onPress;
    engine::Action<> _onLongPress;
    engine::Action<> _onRelease;
};

} // namespace civic::game
