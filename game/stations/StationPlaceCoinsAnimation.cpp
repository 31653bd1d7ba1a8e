#include "game/stations/StationPlaceCoinsAnimation.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/NumberFormatter.hpp"

namespace civic::game {

void StationPlaceCoinsAnimation::Initialize(double amount)
{
    if (_canvasGroup)
        _canvasGroup->SetAlpha(1);
    if (_text)
        _text->SetText(NumberFormatter::StringFormat(amount));
    // The whole coin text rises, with whatever is drawn beside the amount.
    auto& rising = GetTransform();
    engine::DOLocalMoveY(rising, rising.LocalPosition().y + _moveDistance, _fadeDuration);

    // The handle reads null once the object is gone, so a coin destroyed early is not destroyed twice.
    engine::Ref<engine::GameObject> self(&GetGameObject());
    auto destroySelf = [self] {
        if (self)
            self->App().Destroy(self.Get());
    };
    if (_canvasGroup) {
        // Slow at first: the amount stays readable for most of its rise and goes at the end.
        engine::DOFade(*_canvasGroup, 0, _fadeDuration).SetEase(engine::Ease::InQuad).OnComplete(destroySelf);
    } else {
        engine::Tweens::Value(0.0f, 1.0f, _fadeDuration, {}).SetLink(GetGameObject()).OnComplete(destroySelf);
    }
}

} // namespace civic::game
