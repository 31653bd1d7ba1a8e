#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"

namespace civic::engine {
class Button;
class CanvasGroup;
class Image;
} // namespace civic::engine

namespace civic::game {

/// One element of a scene-upgrade chapter: its picture, shown once it is unlocked, and the buy
/// button shown while it is locked, whose press asks the panel to open the unlock dialog.
class UISceneUpgradeElement : public engine::Component {
public:
    static constexpr float FadeDuration = 0.3f;

    struct Elements {
        engine::Ref<engine::Image> Image;
        engine::Ref<engine::Button> Button;
        /// On the buy button: fades it, with what is drawn on it, while an unlock plays.
        engine::Ref<engine::CanvasGroup> ButtonGroup;
        /// In stars.
        int Price = 0;
    };

    /// Wires the button; set once, before the element is used.
    void SetElements(Elements elements);
    const Elements& GetElements() const { return _elements; }

    int Price() const { return _elements.Price; }
    bool Locked() const { return _locked; }
    /// The unlocked state without its look (the panel records an unlock before it animates it).
    void SetLocked(bool locked) { _locked = locked; }
    /// Raised by the button with this element.
    engine::Action<UISceneUpgradeElement&>& UpgradeRequested() { return _upgradeRequested; }

    /// Unlocked: picture on, button hidden.
    void Show();
    /// Locked: picture off, button shown.
    void Hide();
    /// The button stops taking taps and fades out.
    engine::Task<> HideButtonAsync();
    /// The button fades in, then takes taps again.
    engine::Task<> ShowButtonAsync();
    /// Unlocked; the picture fades in, then the button is hidden.
    engine::Task<> PlayShowAnimation();
    void OnClick();

private:
    void SetButtonShown(bool shown);

    Elements _elements;
    bool _locked = true;
    engine::Action<UISceneUpgradeElement&> _upgradeRequested;
};

} // namespace civic::game
