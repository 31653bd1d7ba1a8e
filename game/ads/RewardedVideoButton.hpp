#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class AdsService;
class Button;
} // namespace civic::engine

namespace civic::game {

/// A scene button that asks the ads service for the rewarded video of one placement. What the
/// video grants is decided where rewards are routed, by the placement's name, not here. The button
/// can be pressed only while a video can play (the service is ready and no video is on).
class RewardedVideoButton : public engine::Component {
public:
    // Scene data.
    engine::Button* Button() const { return _button.Get(); }
    /// Set before the component is enabled, so that the click listener goes onto this button.
    void SetButton(engine::Ref<engine::Button> button) { _button = std::move(button); }
    const std::string& Placement() const { return _placement; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }

    /// Whether the ads service can play the placement's video now.
    bool IsVideoAvailable() const;
    /// Starts the placement's video; false (and nothing happens) when none can play now.
    bool ShowVideo();

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Availability changes with the service, which sends no notice for it.
    void LateUpdate() override;

private:
    engine::AdsService* Ads() const;
    void OnClick();

    engine::Ref<engine::Button> _button;
    std::string _placement;
};

} // namespace civic::game
