#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>

namespace civic::engine {
class Image;
} // namespace civic::engine

namespace civic::game {

/// One star of the station panel's star row: filled once earned, empty before.
class StarIconUI : public engine::Component {
public:
    // Scene data of the template; sprites are art names.
    engine::Image* StarImage() const { return _starImage.Get(); }
    void SetStarImage(engine::Ref<engine::Image> image) { _starImage = std::move(image); }
    const std::string& EmptyStar() const { return _emptyStar; }
    void SetEmptyStar(std::string sprite) { _emptyStar = std::move(sprite); }
    const std::string& FilledStar() const { return _filledStar; }
    void SetFilledStar(std::string sprite) { _filledStar = std::move(sprite); }

    void Initialize(bool isFilled);

private:
    engine::Ref<engine::Image> _starImage;
    std::string _emptyStar;
    std::string _filledStar;
};

} // namespace civic::game
