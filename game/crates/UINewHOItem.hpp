#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace civic::engine

namespace civic::game {

/// One kind of the open crate in the crate board's list: its picture and "found/to find", or a
/// check mark once every copy is found.
class UINewHOItem : public engine::Component {
public:
    struct Elements {
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Text> Label;
        engine::Ref<engine::GameObject> Passed;
    };

    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }
    /// Where the kind's claimed copies fly to.
    engine::RectTransform* Icon() const;

    /// The icon shows `icon`; the label reads "count/max" while count < max, the check mark after.
    void Setup(const std::string& icon, int count, int max);

private:
    Elements _elements;
};

} // namespace civic::game
