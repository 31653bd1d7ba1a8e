#pragma once

#include <string>
#include <string_view>

namespace civic::app {

/// What the simulator's charts share: text made safe for SVG and HTML, and the steps of their axes.
class SimSvg {
public:
    /// `text` with `&`, `<`, `>` and `"` written as references.
    static std::string Escape(std::string_view text);
    /// The smallest of 1, 2 and 5 times a power of ten that splits `span` into at most `maxTicks` steps.
    static double NiceStep(double span, int maxTicks);
    /// A tick's value: whole numbers without a decimal point.
    static std::string TickLabel(double value);
    /// The time axis's unit for a run of `seconds`: minutes up to two hours, hours beyond.
    static double TimeUnit(double seconds) { return seconds <= MinutesAxisLimit ? 60.0 : 3600.0; }
    static constexpr double MinutesAxisLimit = 2 * 3600;
};

} // namespace civic::app
