#pragma once

namespace civic::engine {

class RectTransform;

/// Runs UI layout: the frame's pass before drawing, and on demand, for code that reads positions
/// right after changing a layout's children.
class LayoutRebuilder {
public:
    /// Brings `root` and its active subtree in step with their parents' rectangles and runs
    /// their layout groups, parents before children.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    /// The same for a root canvas, redoing only the subtrees whose layout inputs changed since
    /// the last pass (the marks of Transform's layout bookkeeping) and clearing the marks. What
    /// it leaves out would not change: the result is that of ForceRebuildLayoutImmediate.
    static void RebuildChanged(RectTransform& root);
};

} // namespace civic::engine
