#pragma once

#include "engine/Component.hpp"

namespace civic::engine {

/// Cuts its element's subtree (its own graphics and every descendant's) to the element's
/// rectangle: nothing is drawn outside it and no touch outside it reaches the subtree. The cut is
/// the axis-aligned box around the rectangle in world units, so an element turned under a mask is
/// cut to that box. Masks nest: the clip is the overlap of every enabled mask above and on the
/// element. A disabled mask cuts nothing. Only passes that start at a root canvas (drawing, hit
/// testing) see the masks.
class RectMask : public Component {};

} // namespace civic::engine
