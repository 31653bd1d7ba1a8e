#pragma once

#include "engine/Delegate.hpp"
#include "game/widgets/PressAnimatedButton.hpp"
#include "game/widgets/ButtonState.hpp"

#include <string>

namespace civic::engine {
class Button;
class SkeletonAnimation;
class Text;
} // namespace civic::engine

namespace civic::game {

/// The claim button of a task row: Go (yellow), Claim (green) or a claim that cannot be pressed
/// (grey), each with its own skin, label and extra click action; it plays a press animation on every
/// click like ButtonAnimationUI.
///
/// While enabled it is one of the button's click listeners; the extra action stays attached while
/// disabled.
class ButtonTaskAnimationUI : public PressAnimatedButton {
public:
    static constexpr const char* DefaultYellowSkinName = "yellow";
    static constexpr const char* DefaultGraySkinName = "grey";
    static constexpr const char* DefaultGreenSkinName = "green";
    static constexpr const char* GoText = "Go";
    static constexpr const char* ClaimText = "Claim";

    // Scene data.
    engine::Text* ButtonText() const { return _buttonText.Get(); }
    void SetButtonText(engine::Ref<engine::Text> text) { _buttonText = std::move(text); }
    const std::string& YellowSkinName() const { return _yellowSkinName; }
    void SetYellowSkinName(std::string name) { _yellowSkinName = std::move(name); }
    const std::string& GraySkinName() const { return _graySkinName; }
    void SetGraySkinName(std::string name) { _graySkinName = std::move(name); }
    const std::string& GreenSkinName() const { return _greenSkinName; }
    void SetGreenSkinName(std::string name) { _greenSkinName = std::move(name); }
    ButtonState CurrentState() const { return _currentState; }

    /// Go: interactable, yellow, "Go". ClaimUnavailable: not interactable, grey, "Claim".
    /// ClaimAvailable: interactable, green, "Claim". Any other value changes none of these. Then
    /// `action` replaces the extra click action (an empty one attaches nothing) and the art goes
    /// back to its setup pose.
    void SetState(ButtonState state, engine::Delegate<void()> action);
    /// Detaches the previous extra action and attaches `action` (nothing when it is empty).
    void SetButtonAction(engine::Delegate<void()> action);

protected:
    void OnEnable() override;

private:
    void Apply(bool interactable, const std::string& skin, const char* text);

    engine::Ref<engine::Text> _buttonText;
    std::string _yellowSkinName = DefaultYellowSkinName;
    std::string _graySkinName = DefaultGraySkinName;
    std::string _greenSkinName = DefaultGreenSkinName;
    engine::Delegate<void()> _customButtonAction;
    ButtonState _currentState = ButtonState::ClaimUnavailable;
};

} // namespace civic::game
