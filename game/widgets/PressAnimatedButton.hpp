#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Button;
class SkeletonAnimation;
} // namespace civic::engine

namespace civic::game {

/// A button whose skeletal art plays a press animation on every click and then returns to idle.
/// The kinds of button differ in how they show their state (skins, labels); this is what they share.
///
/// While enabled it is one of the button's click listeners. Subclasses that override OnEnable or
/// OnDisable call these versions.
class PressAnimatedButton : public engine::Component {
public:
    /// Until the art tells the press animation's own length.
    static constexpr float DefaultAnimationDuration = 0.1f;
    static constexpr const char* DefaultAnimationName = "press";
    static constexpr const char* DefaultIdleAnimationName = "idle";

    // Scene data.
    engine::Button* Button() const { return _button.Get(); }
    /// Set before the component is enabled, so that the click listener goes onto this button.
    void SetButton(engine::Ref<engine::Button> button) { _button = std::move(button); }
    engine::SkeletonAnimation* ButtonArt() const { return _buttonArt.Get(); }
    void SetButtonArt(engine::Ref<engine::SkeletonAnimation> art) { _buttonArt = std::move(art); }
    const std::string& AnimationName() const { return _animationName; }
    void SetAnimationName(std::string name) { _animationName = std::move(name); }
    const std::string& IdleAnimationName() const { return _idleAnimationName; }
    void SetIdleAnimationName(std::string name) { _idleAnimationName = std::move(name); }
    /// Replaced by the press animation's length each time the component is enabled.
    float AnimationDuration() const { return _animationDuration; }

    /// On an active object with an interactable button: the press animation once, then idle
    /// looping after AnimationDuration seconds of game time. A new press restarts that wait.
    void PlayAnimation();

protected:
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SkeletonAnimation> _buttonArt;

private:
    engine::Delegate<void()> PlayAnimationDelegate();
    engine::Task<> PressThenIdle();

    std::string _animationName = DefaultAnimationName;
    std::string _idleAnimationName = DefaultIdleAnimationName;
    float _animationDuration = DefaultAnimationDuration;
    engine::Coroutine _pressRoutine;
};

} // namespace civic::game
