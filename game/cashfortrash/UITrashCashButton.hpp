#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Button;
class SkeletonAnimation;
class Text;
} // namespace civic::engine

namespace civic::game {

class UITrashCash;

/// The HUD button of cash for trash: it counts its cooldown down ("2:05", minutes unpadded, seconds
/// padded to two digits), then reads "Open" and can be pressed, which restarts the cooldown and opens
/// the panel. The cooldown is not saved: every launch starts with the first cooldown; it stands still
/// while the button is hidden (before the hidden-objects lesson is passed).
class UITrashCashButton : public engine::Component {
public:
    static constexpr std::string_view ReadyText = "Open";

    struct Elements {
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::Text> Label;
        engine::Ref<engine::SkeletonAnimation> AnimationView;
        std::string On;
        std::string Off;
        engine::Ref<UITrashCash> Panel;
    };

    // Scene data, set before the component wakes.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& SceneElements() const { return _elements; }
    float Duration() const { return _duration; }
    /// Seconds of cooldown after each use.
    void SetDuration(float seconds) { _duration = seconds; }
    float TimeRemaining() const { return _timeRemaining; }
    /// Set before waking, the cooldown at the start of a launch.
    void SetTimeRemaining(float seconds) { _timeRemaining = seconds; }
    bool IsReady() const { return _ready; }

    /// Starts the cooldown and opens the panel; nothing while cooling down.
    void OnClick();
    /// "m:ss" of a remaining time.
    static std::string TimerText(float timeRemaining);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Play(const std::string& animation);

    Elements _elements;
    float _duration = 0;
    float _timeRemaining = 0;
    bool _ready = false;
    bool _listens = false;
};

} // namespace civic::game
