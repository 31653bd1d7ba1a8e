#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <string>
#include <vector>

namespace civic::engine {
class Text;
}
namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

class StatisticsTracker;

/// The statistics panel, opened from the settings panel: one line per number of the tracker, read
/// when it opens.
class StatisticsPanel : public engine::Component {
public:
    // Scene data.
    void SetPanel(engine::Ref<kit::CanvasGroupUtilities> panel) { _panel = std::move(panel); }
    void SetTracker(engine::Ref<StatisticsTracker> tracker) { _tracker = std::move(tracker); }
    /// The value texts, in the order of `Lines`.
    void SetValueTexts(std::vector<engine::Ref<engine::Text>> texts) { _values = std::move(texts); }

    /// The label and value of every line, as they read now.
    struct Line {
        std::string Label;
        std::string Value;
    };
    std::vector<Line> Lines() const;
    /// "2 h 05 min", "3 min 20 s".
    static std::string DurationText(double seconds);

    void Open();
    void Close();
    bool IsOpen() const;

private:
    engine::Ref<kit::CanvasGroupUtilities> _panel;
    engine::Ref<StatisticsTracker> _tracker;
    std::vector<engine::Ref<engine::Text>> _values;
};

} // namespace civic::game
