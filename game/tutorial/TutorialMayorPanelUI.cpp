/*
 * Slides the mayor and the background between their rest positions and a spot below them. Awake
 * records the rest positions, wires both buttons to Hide and parks the panel; after that Show and
 * Hide each flip _isShowing, switch the buttons off and replace the one shared sequence. Targets
 * are computed from the recorded positions, so an interrupted move does not shift where the panel
 * comes to rest.
 */
#include "game/tutorial/TutorialMayorPanelUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace civic::game {

engine::Transform* TutorialMayorPanelUI::MayorPanel() const
{
    auto* image = _elements.MayorImage.Get();
    return image ? &image->GetTransform() : nullptr;
}

void TutorialMayorPanelUI::Awake()
{
    if (auto* mayor = MayorPanel())
        _mayorPanelOriginalPosition = mayor->LocalPosition();
    if (auto* background = _elements.BackgroundPanel.Get())
        _backgroundPanelOriginalPosition = background->LocalPosition();
    WireButtons(true);
    // Must follow the two reads above: it moves both panels down, and a position read afterwards
    // would already include that offset.
    HideImmediate();
}

void TutorialMayorPanelUI::OnDestroy()
{
    WireButtons(false);
    _sequence.Kill();
}

void TutorialMayorPanelUI::WireButtons(bool add)
{
    if (_wired == add)
        return;
    _wired = add;
    const engine::Delegate<void()> hide(this, &TutorialMayorPanelUI::Hide);
    for (engine::Button* button : {_elements.BgButton.Get(), _elements.CloseButton.Get()}) {
        if (!button)
            continue;
        if (add)
            button->OnClick().Add(hide);
        else
            button->OnClick().Remove(hide);
    }
}

void TutorialMayorPanelUI::SetButtonsShown(bool shown)
{
    for (engine::Button* button : {_elements.BgButton.Get(), _elements.CloseButton.Get()})
        if (button)
            button->GetGameObject().SetActive(shown);
}

void TutorialMayorPanelUI::Show(const TutorialMayorPicture& picture)
{
    if (auto* image = _elements.MayorImage.Get(); image && !picture.Sprite.empty())
        image->SetSprite(picture.Sprite);
    if (auto* speech = _elements.Speech.Get())
        speech->SetText(picture.Speech);
    // Returns at once when the panel is already showing, so the new picture and words then replace
    // the old ones without a slide.
    Show();
}

void TutorialMayorPanelUI::Show()
{
    if (_isShowing)
        return;
    _isShowing = true;
    SetButtonsShown(false);
    _sequence.Kill();
    _sequence = engine::Tweens::CreateSequence();
    if (auto* background = _elements.BackgroundPanel.Get())
        _sequence.Append(engine::DOLocalMove(*background, _backgroundPanelOriginalPosition,
                                             _animationDuration * BackgroundShowShare));
    if (auto* mayor = MayorPanel())
        _sequence.Append(engine::DOLocalMove(*mayor, _mayorPanelOriginalPosition, _animationDuration * MayorShowShare)
                             .SetEase(engine::Ease::OutBack));
    // With the default 0.75 s the background takes 0.375 s and the mayor 0.525 s, so the buttons
    // appear after 0.9 s. The Ref is tested because the callback runs later, when the panel may be
    // gone.
    engine::Ref<TutorialMayorPanelUI> self(this);
    _sequence.AppendCallback([self] {
        if (self)
            self->SetButtonsShown(true);
    });
    _sequence.SetLink(*this);
}

void TutorialMayorPanelUI::Hide()
{
    if (!_isShowing)
        return;
    _isShowing = false;
    SetButtonsShown(false);
    // Stops a show in progress together with its pending callback, which would otherwise bring the
    // buttons back while the panel sinks.
    _sequence.Kill();
    _sequence = engine::Tweens::CreateSequence();
    if (auto* mayor = MayorPanel())
        _sequence.Append(engine::DOLocalMove(*mayor, _mayorPanelOriginalPosition + Down(), _disappearDuration * HideShare)
                             .SetEase(engine::Ease::InBack));
    if (auto* background = _elements.BackgroundPanel.Get())
        _sequence.Append(engine::DOLocalMove(*background, _backgroundPanelOriginalPosition + Down(),
                                             _disappearDuration * HideShare)
                             .SetEase(engine::Ease::Linear));
    _sequence.SetLink(*this);
}

void TutorialMayorPanelUI::HideImmediate()
{
    // There is no early return on _isShowing here: Awake calls this while the flag is still false,
    // and the panels must move anyway.
    _isShowing = false;
    _sequence.Kill();
    _sequence = {};
    if (auto* mayor = MayorPanel())
        mayor->SetLocalPosition(_mayorPanelOriginalPosition + Down());
    if (auto* background = _elements.BackgroundPanel.Get())
        background->SetLocalPosition(_backgroundPanelOriginalPosition + Down());
    SetButtonsShown(false);
}

} // namespace civic::game
