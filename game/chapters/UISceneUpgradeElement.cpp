/*
 * Switches one element between its locked look (buy button) and its unlocked look (picture), at
 * once through Show and Hide or with fades through the async methods. The _locked flag is separate
 * from the look, so the owner can change it first and animate afterwards.
 */
#include "game/chapters/UISceneUpgradeElement.hpp"

#include "engine/GameObject.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"

namespace civic::game {

void UISceneUpgradeElement::SetElements(Elements elements)
{
    _elements = std::move(elements);
    if (_elements.Button)
        _elements.Button->OnClick().Add(engine::Delegate<void()>(this, &UISceneUpgradeElement::OnClick));
}

void UISceneUpgradeElement::OnClick() { _upgradeRequested(*this); }

// Alpha goes back to 1 in both cases, because HideButtonAsync leaves the group at 0 and a button
// shown later would be invisible.
void UISceneUpgradeElement::SetButtonShown(bool shown)
{
    if (_elements.Button) {
        _elements.Button->GetGameObject().SetActive(shown);
        _elements.Button->SetInteractable(shown);
    }
    if (_elements.ButtonGroup)
        _elements.ButtonGroup->SetAlpha(1);
}

void UISceneUpgradeElement::Show()
{
    _locked = false;
    if (_elements.Image) {
        _elements.Image->SetEnabled(true);
        _elements.Image->SetColor(_elements.Image->GetColor().WithAlpha(1));
    }
    SetButtonShown(false);
}

void UISceneUpgradeElement::Hide()
{
    _locked = true;
    if (_elements.Image)
        _elements.Image->SetEnabled(false);
    SetButtonShown(true);
}

// Taps are cut off before the fade starts, so a half-faded button cannot be pressed.
engine::Task<> UISceneUpgradeElement::HideButtonAsync()
{
    if (_elements.Button)
        _elements.Button->SetInteractable(false);
    // Named: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
    if (_elements.ButtonGroup) {
        engine::TweenAwaiter faded = engine::DOFade(*_elements.ButtonGroup, 0, FadeDuration).AwaitCompletion();
        co_await faded;
    }
}

engine::Task<> UISceneUpgradeElement::ShowButtonAsync()
{
    if (_elements.ButtonGroup) {
        engine::TweenAwaiter shown = engine::DOFade(*_elements.ButtonGroup, 1, FadeDuration).AwaitCompletion();
        co_await shown;
    }
    // The flag is read after the fade, so an element unlocked in the meantime does not get a
    // pressable button back.
    if (_elements.Button && _locked)
        _elements.Button->SetInteractable(true);
}

engine::Task<> UISceneUpgradeElement::PlayShowAnimation()
{
    _locked = false;
    if (engine::Image* image = _elements.Image.Get()) {
        image->SetEnabled(true);
        // Starting from alpha 0 keeps the newly enabled picture from flashing at full strength
        // before the fade.
        image->SetColor(image->GetColor().WithAlpha(0));
        engine::TweenAwaiter shown = engine::DOFade(*image, 1, FadeDuration).AwaitCompletion();
        co_await shown;
    }
    SetButtonShown(false);
}

} // namespace civic::game
