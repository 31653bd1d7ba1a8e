#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace civic::engine {
class CanvasGroup;
class Text;
} // namespace civic::engine

namespace civic::game {

/// The floating coin text spawned over a slot at each payout: it shows the amount, rises by
/// `MoveDistance` (its object, with the text and whatever is drawn beside it) and fades out over
/// `FadeDuration` seconds of game time, then destroys its object.
class StationPlaceCoinsAnimation : public engine::Component {
public:
    static constexpr float DefaultFadeDuration = 1;
    static constexpr float DefaultMoveDistance = 50;

    // Scene data of the template.
    engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    void SetCanvasGroup(engine::Ref<engine::CanvasGroup> group) { _canvasGroup = std::move(group); }
    engine::Text* Text() const { return _text.Get(); }
    void SetText(engine::Ref<engine::Text> text) { _text = std::move(text); }
    float FadeDuration() const { return _fadeDuration; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    float MoveDistance() const { return _moveDistance; }
    void SetMoveDistance(float distance) { _moveDistance = distance; }

    /// Full alpha, the abbreviated amount, then the rise and the fade; the object is destroyed when
    /// the fade completes.
    void Initialize(double amount);

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Text> _text;
    float _fadeDuration = DefaultFadeDuration;
    float _moveDistance = DefaultMoveDistance;
};

} // namespace civic::game
