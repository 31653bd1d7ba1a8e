/*
 * Runs the pop-up's whole life from one call: two scale tweens are started together, the second
 * held back by a delay.
 */
#include "game/widgets/ExtraUpgradePopUpUI.hpp"

#include "engine/Application.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/ui/Text.hpp"

namespace civic::game {

void ExtraUpgradePopUpUI::Initialize(std::string upgradeText)
{
    engine::Transform& transform = GetTransform();
    // Scale drops to zero before the first tween is created, so the pop-in grows from nothing.
    transform.SetLocalScale({0, 0, 0});
    if (auto* text = _extraUpgradeText.Get())
        text->SetText(std::move(upgradeText));
    engine::DOScale(transform, {1, 1, 1}, ShowDuration).SetEase(engine::Ease::OutBack);
    engine::DOScale(transform, {0, 0, 0}, HideDuration)
        .SetDelay(HideDelay)
        .SetEase(engine::Ease::InBack)
        .OnComplete([object = engine::Ref<engine::GameObject>(&GetGameObject())] {
            // The weak reference covers an object that was destroyed before the shrink ended, 5.45
            // seconds after the call.
            if (auto* popUp = object.Get())
                popUp->App().Destroy(popUp);
        });
}

} // namespace civic::game
