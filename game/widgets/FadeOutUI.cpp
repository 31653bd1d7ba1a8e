/*
 * Fades a canvas group and switches its input along with it, keeping a single running fade that
 * each new call replaces.
 */
#include "game/widgets/FadeOutUI.hpp"

#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace civic::game {

void FadeOutUI::Awake()
{
    if (auto* group = _canvasGroup.Get()) {
        group->SetAlpha(1);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void FadeOutUI::FadeOut()
{
    auto* group = _canvasGroup.Get();
    if (!group)
        return;
    _fade.Kill();
    engine::Ref<engine::CanvasGroup> target = group;
    _fade = engine::DOFade(*group, 0, _fadeDuration).OnComplete([target] {
        // Input is switched off only once the fade has ended, so the group still takes clicks
        // while fading out.
        if (auto* faded = target.Get()) {
            faded->SetInteractable(false);
            faded->SetBlocksRaycasts(false);
        }
    });
}

void FadeOutUI::FadeIn()
{
    auto* group = _canvasGroup.Get();
    if (!group)
        return;
    _fade.Kill();
    // Set after the kill and before the fade, so input works at once and an interrupted fade-out
    // cannot leave it off.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    _fade = engine::DOFade(*group, 1, FixedFadeInDuration);
}

} // namespace civic::game
