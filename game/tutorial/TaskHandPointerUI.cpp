/*
 * Bobs the hand with one endless sequence of two moves around a remembered resting position. Show,
 * Hide and disabling all pass through StopBounce, which ends the sequence and puts the hand back.
 */
#include "game/tutorial/TaskHandPointerUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"

namespace civic::game {

void TaskHandPointerUI::Awake()
{
    _rectTransform = GetGameObject().GetTransformAs<engine::RectTransform>();
    if (auto* rect = _rectTransform.Get())
        _startPosition = rect->LocalPosition();
}

bool TaskHandPointerUI::IsBouncing() const { return _bounceTween.IsActive(); }

void TaskHandPointerUI::Show()
{
    GetGameObject().SetActive(true);
    StopBounce();
    auto* rect = _rectTransform.Get();
    if (!rect)
        return;
    _startPosition = rect->LocalPosition();
    // A speed of 2 gives 0.5 s up and 0.5 s down; zero or a negative speed gives 0 instead of a
    // division by zero.
    const float half = _bounceSpeed > 0 ? 1 / _bounceSpeed : 0;
    _bounceTween = engine::Tweens::CreateSequence();
    // Both ends are absolute heights, so repeated loops cannot drift.
    _bounceTween.Append(engine::DOLocalMoveY(*rect, _startPosition.y + _bounceHeight, half).SetEase(engine::Ease::InOutSine))
        .Append(engine::DOLocalMoveY(*rect, _startPosition.y, half).SetEase(engine::Ease::InOutSine));
    _bounceTween.SetLoops(-1);
    _bounceTween.SetUpdate(true);
    _bounceTween.SetLink(*rect);
}

void TaskHandPointerUI::Hide()
{
    StopBounce();
    GetGameObject().SetActive(false);
}

// Covers disabling by other means than Hide. After Hide, a second stop finds no active tween and
// writes the same position.
void TaskHandPointerUI::OnDisable() { StopBounce(); }

void TaskHandPointerUI::StopBounce()
{
    if (_bounceTween.IsActive())
        _bounceTween.Kill();
    _bounceTween = {};
    if (auto* rect = _rectTransform.Get())
        rect->SetLocalPosition(_startPosition);
}

} // namespace civic::game
