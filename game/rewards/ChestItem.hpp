#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Image;
}

namespace civic::game {

/// One item that flies out of a chest, or one slot of the chest's result panel.
class ChestItem : public engine::Component {
public:
    // Scene data.
    engine::Image* Image() const { return _image.Get(); }
    void SetImage(engine::Ref<engine::Image> image) { _image = std::move(image); }

    /// Shows `sprite` at its native size.
    void UpdateData(const std::string& sprite);

private:
    engine::Ref<engine::Image> _image;
};

} // namespace civic::game
