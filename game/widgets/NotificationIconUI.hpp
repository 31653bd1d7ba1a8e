#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace civic::engine {
class Transform;
} // namespace civic::engine

namespace civic::game {

/// A badge that wobbles every NotificationTime seconds of game time while it is enabled, to draw
/// the eye: the icon swells to 1.3 while tilting to −10°, straightens, then shrinks back.
class NotificationIconUI : public engine::Component {
public:
    static constexpr float DefaultNotificationTime = 1.5f;
    static constexpr float WobbleScale = 1.3f;
    static constexpr float WobbleScaleDuration = 0.22f;
    static constexpr float WobbleAngle = -10;
    static constexpr float WobbleTurnDuration = 0.2f;
    static constexpr float WobbleReturnDuration = 0.2f;

    // Scene data.
    engine::Transform* Icon() const { return _icon.Get(); }
    void SetIcon(engine::Ref<engine::Transform> icon) { _icon = std::move(icon); }
    float NotificationTime() const { return _notificationTime; }
    void SetNotificationTime(float seconds) { _notificationTime = seconds; }
    /// Seconds left until the next wobble.
    float CurrentNotificationTime() const { return _currentNotificationTime; }

protected:
    /// The countdown starts over.
    void OnEnable() override;
    void Update() override;

private:
    void PlayWobble();

    engine::Ref<engine::Transform> _icon;
    float _notificationTime = DefaultNotificationTime;
    float _currentNotificationTime = 0;
    engine::Sequence _wobble;
};

} // namespace civic::game
