#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Image;
class Text;
} // namespace civic::engine

namespace civic::game {

/// One icon among the next star's rewards in the station panel, with the reward's words beside it
/// when the template has a label.
class PanelBonusItemUI : public engine::Component {
public:
    engine::Image* Icon() const { return _icon.Get(); }
    engine::Text* Label() const { return _label.Get(); }
    /// Scene data of the template.
    void SetIcon(engine::Ref<engine::Image> icon) { _icon = std::move(icon); }
    void SetLabel(engine::Ref<engine::Text> label) { _label = std::move(label); }

    /// Shows `sprite` (an art name) in the icon.
    void Initialize(const std::string& sprite);
    /// Shows `sprite` and writes `text` into the label.
    void Initialize(const std::string& sprite, std::string text);

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _label;
};

} // namespace civic::game
