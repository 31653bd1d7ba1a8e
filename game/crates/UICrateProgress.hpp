#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class GameObject;
class Image;
} // namespace civic::engine

namespace civic::game {

/// One crate's mark on the crate board's progress bar: lit for the current and the passed crates,
/// with a check mark on the passed ones.
class UICrateProgress : public engine::Component {
public:
    struct Elements {
        engine::Ref<engine::Image> Image;
        std::string On;
        std::string Off;
        engine::Ref<engine::GameObject> Passed;
    };

    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }

    void SetPassed();
    void SetCurrent();
    void SetLocked();

private:
    void Show(const std::string& sprite, bool passed);

    Elements _elements;
};

} // namespace civic::game
