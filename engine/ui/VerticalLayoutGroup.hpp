#pragma once

#include "engine/ui/LayoutGroup.hpp"

namespace civic::engine {

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    void SetLayout() override { LayoutAlong(true); }
    bool IsColumn() const override { return true; }
};

} // namespace civic::engine
