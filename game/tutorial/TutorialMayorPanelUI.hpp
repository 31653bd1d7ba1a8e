#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/tutorial/TutorialMayorPicture.hpp"

namespace civic::engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace civic::engine

namespace civic::game {

/// The mayor who introduces each tutorial step: a picture with a speech bubble that slides up from
/// below the screen over a dimming background. Both buttons (a tap on the background and the close
/// button) hide it; they are hidden while the panel moves, so that a show is seen to its end.
///
/// Hidden, the background and the mayor wait DownOffset local units below where they rest (their
/// local positions when the panel was created). Working in local units keeps the panel right when
/// the canvas is fitted to another window size. A new show or hide stops the one still moving.
class TutorialMayorPanelUI : public engine::Component {
public:
    static constexpr float DefaultAnimationDuration = 0.75f;
    static constexpr float DefaultDisappearDuration = 0.15f;
    static constexpr float DefaultDownOffset = 1200;
    /// Shares of the durations each move of a show and a hide takes.
    static constexpr float BackgroundShowShare = 0.5f;
    static constexpr float MayorShowShare = 0.7f;
    static constexpr float HideShare = 0.5f;

    /// The panel's scene objects; the buttons and the speech may be missing.
    struct Elements {
        /// The mayor's picture; its transform is the panel that moves (the bubble rides on it).
        engine::Ref<engine::Image> MayorImage;
        engine::Ref<engine::Text> Speech;
        /// The dimming background behind the mayor.
        engine::Ref<engine::Transform> BackgroundPanel;
        engine::Ref<engine::Button> BgButton;
        engine::Ref<engine::Button> CloseButton;
    };

    const Elements& GetElements() const { return _elements; }
    /// Set once, before the panel wakes.
    void SetElements(Elements elements) { _elements = std::move(elements); }
    float AnimationDuration() const { return _animationDuration; }
    void SetAnimationDuration(float seconds) { _animationDuration = seconds; }
    float DisappearDuration() const { return _disappearDuration; }
    void SetDisappearDuration(float seconds) { _disappearDuration = seconds; }
    float DownOffset() const { return _downOffset; }
    void SetDownOffset(float offset) { _downOffset = offset; }

    /// Shown or showing.
    bool IsShowing() const { return _isShowing; }
    /// A show or hide is still moving.
    bool IsMoving() const { return _sequence.IsActive(); }
    engine::Vec3 MayorPanelOriginalPosition() const { return _mayorPanelOriginalPosition; }
    engine::Vec3 BackgroundPanelOriginalPosition() const { return _backgroundPanelOriginalPosition; }

    /// Puts up `picture` (its sprite when the image exists and one is named; its speech), then Show().
    void Show(const TutorialMayorPicture& picture);
    /// Nothing when already showing. Otherwise the background rises to its place over
    /// AnimationDuration × 0.5, then the mayor over AnimationDuration × 0.7 with an out-back ease,
    /// then the buttons appear.
    void Show();
    /// Nothing when not showing. Otherwise the buttons go, the mayor sinks below the screen over
    /// DisappearDuration × 0.5 with an in-back ease, then the background as long, linearly.
    void Hide();
    /// Not showing, both panels below the screen at once, the buttons hidden.
    void HideImmediate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Transform* MayorPanel() const;
    engine::Vec3 Down() const { return engine::Vec3{0, -1, 0} * _downOffset; }
    void SetButtonsShown(bool shown);
    void WireButtons(bool add);

    Elements _elements;
    float _animationDuration = DefaultAnimationDuration;
    float _disappearDuration = DefaultDisappearDuration;
    float _downOffset = DefaultDownOffset;
    engine::Vec3 _mayorPanelOriginalPosition{};
    engine::Vec3 _backgroundPanelOriginalPosition{};
    bool _isShowing = false;
    bool _wired = false;
    engine::Sequence _sequence;
};

} // namespace civic::game
