#pragma once

#include "engine/Component.hpp"

namespace civic::game {

/// Keeps its object across scene loads. Only a root object can be kept (its children go with it).
class DontDestroyOnLoad : public engine::Component {
protected:
    void Awake() override;
};

} // namespace civic::game
