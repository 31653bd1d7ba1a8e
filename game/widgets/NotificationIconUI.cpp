/*
 * Counts game time down in Update and plays a wobble on the icon when the count runs out. OnEnable
 * sets the full wait, so the first wobble comes one interval after enabling. The sequence is kept
 * in _wobble so that the next wobble can finish it first.
 */
#include "game/widgets/NotificationIconUI.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"

namespace civic::game {

void NotificationIconUI::OnEnable() { _currentNotificationTime = _notificationTime; }

void NotificationIconUI::Update()
{
    _currentNotificationTime -= engine::Time::DeltaTime();
    if (_currentNotificationTime > 0)
        return;
    _currentNotificationTime = _notificationTime;
    PlayWobble();
}

void NotificationIconUI::PlayWobble()
{
    auto* icon = _icon.Get();
    if (!icon)
        return;
    // A wobble cut short (a very short NotificationTime) would leave the icon tilted or swollen.
    _wobble.Kill(true);
    _wobble = engine::Tweens::CreateSequence();
    // Swelling and tilting start together; straightening runs from 0.22 to 0.42 s and shrinking
    // from there to 0.62 s.
    _wobble.Append(engine::DOScale(*icon, WobbleScale, WobbleScaleDuration))
        .Join(engine::DORotate(*icon, {0, 0, WobbleAngle}, WobbleTurnDuration))
        .Append(engine::DORotate(*icon, {0, 0, 0}, WobbleReturnDuration))
        .Append(engine::DOScale(*icon, 1, WobbleReturnDuration));
    _wobble.SetLink(*icon);
}

} // namespace civic::game
