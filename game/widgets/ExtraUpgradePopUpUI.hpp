#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Text;
}

namespace civic::game {

/// A short-lived floating text (the reward of a star just earned in the station panel): it pops in,
/// stays a few seconds, shrinks away and destroys its object.
class ExtraUpgradePopUpUI : public engine::Component {
public:
    static constexpr float ShowDuration = 0.25f;
    static constexpr float HideDelay = 5;
    static constexpr float HideDuration = 0.45f;

    // Scene data.
    engine::Text* ExtraUpgradeText() const { return _extraUpgradeText.Get(); }
    void SetExtraUpgradeText(engine::Ref<engine::Text> text) { _extraUpgradeText = std::move(text); }

    /// Sets the text and starts the pop-in; ShowDuration later it stands at scale 1, and HideDelay
    /// seconds (game time) after this call it shrinks to nothing over HideDuration and is destroyed.
    void Initialize(std::string upgradeText);

private:
    engine::Ref<engine::Text> _extraUpgradeText;
};

} // namespace civic::game
