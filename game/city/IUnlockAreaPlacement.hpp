#pragma once

namespace civic::game {

/// What a zone needs to know of the area purchase that gates it: whether it has been bought. The
/// area placement of the map implements it; zones hold it as a nullable reference.
class IUnlockAreaPlacement {
public:
    virtual ~IUnlockAreaPlacement() = default;
    virtual bool IsBought() const = 0;
};

} // namespace civic::game
