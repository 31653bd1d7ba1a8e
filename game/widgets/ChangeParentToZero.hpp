#pragma once

#include "engine/Component.hpp"

namespace civic::game {

/// A designers' tool for zone objects: moves the object to the world origin without moving what
/// lies under it.
class ChangeParentToZero : public engine::Component {
public:
    /// Every descendant (inactive ones too) keeps its world position while this object moves to the
    /// world origin.
    void SetZonePositionToZero();
};

} // namespace civic::game
