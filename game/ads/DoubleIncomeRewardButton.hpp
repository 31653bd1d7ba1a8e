#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Image;
class Text;
} // namespace civic::engine

namespace civic::game {

/// The countdown on the HUD button that offers the income boost: the time left as "mm:ss" and a
/// fill that empties with it. It follows the ad-boost manager's start and end notices and counts
/// down on its own in between (scaled game time, like the boost). In its last second it shows
/// nothing, as it does while no boost runs.
class DoubleIncomeRewardButton : public engine::Component {
public:
    /// At or below this many seconds left the countdown is no longer shown.
    static constexpr float HiddenBelowSeconds = 1;

    // Scene data.
    engine::Text* TimerText() const { return _timerText.Get(); }
    void SetTimerText(engine::Ref<engine::Text> text) { _timerText = std::move(text); }
    engine::Image* FillImage() const { return _fillImage.Get(); }
    void SetFillImage(engine::Ref<engine::Image> image) { _fillImage = std::move(image); }

    bool IsTimerActive() const { return _isTimerActive; }
    float TimeRemaining() const { return _timeRemaining; }

    /// The start notice's listener (the name is the one the scene data binds).
    void OnTimerStared(float timeRemaining, float maxTime);
    void OnTimeEnded();
    void SetTimeRemainingText();

    /// "04:59": whole minutes and seconds left, two digits each; a full hour reads "60:00".
    static std::string FormatTimeRemaining(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Clear();

    engine::Ref<engine::Text> _timerText;
    engine::Ref<engine::Image> _fillImage;
    float _timeRemaining = 0;
    float _maxTime = 0;
    bool _isTimerActive = false;
};

} // namespace civic::game
