#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Image;
class RectTransform;
} // namespace civic::engine

namespace civic::game {

/// A pooled flying icon of the hidden-objects modes: the header's and the crate board's claim and
/// magnet flights each take a free one (its object inactive), show it with the kind's picture, move
/// it and hide it again.
class UIClaimItem : public engine::Component {
public:
    // Scene data.
    engine::Image* Icon() const { return _icon.Get(); }
    void SetIcon(engine::Ref<engine::Image> icon) { _icon = std::move(icon); }

    /// The item's rectangle, looked up on first use.
    engine::RectTransform* RectTransform();
    bool HasFree() const;
    /// Shows `sprite` at its native size (when the image knows it) and activates the item.
    void Show(std::string sprite);
    void Hide();

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::RectTransform> _rectTransform;
};

} // namespace civic::game
