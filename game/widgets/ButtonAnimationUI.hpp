#pragma once

#include "engine/Delegate.hpp"
#include "game/widgets/PressAnimatedButton.hpp"

#include <string>

namespace civic::game {

/// A button whose skeletal art shows by its skin whether the button can be used and plays a press
/// animation on every click. The station panel's buy button and the area-unlock buttons drive it
/// from the cash amount through SetInteractable.
class ButtonAnimationUI : public PressAnimatedButton {
public:
    static constexpr const char* DefaultAvailableSkinName = "food";
    static constexpr const char* DefaultUnavailableSkinName = "warrior";

    // Scene data.
    /// The button's click listeners; null without a button.
    engine::Action<>* OnClick() const;
    const std::string& AvailableSkinName() const { return _availableSkinName; }
    void SetAvailableSkinName(std::string name) { _availableSkinName = std::move(name); }
    const std::string& UnavailableSkinName() const { return _unavailableSkinName; }
    void SetUnavailableSkinName(std::string name) { _unavailableSkinName = std::move(name); }

    /// The button's interactable switch, and the art's skin: available or unavailable.
    void SetInteractable(bool isInteractable);

private:
    std::string _availableSkinName = DefaultAvailableSkinName;
    std::string _unavailableSkinName = DefaultUnavailableSkinName;
};

} // namespace civic::game
