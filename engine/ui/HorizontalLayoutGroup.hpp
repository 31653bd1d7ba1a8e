#pragma once

#include "engine/ui/LayoutGroup.hpp"

namespace civic::engine {

/// Children in a row, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    void SetLayout() override { LayoutAlong(false); }
    bool IsColumn() const override { return false; }
};

} // namespace civic::engine
