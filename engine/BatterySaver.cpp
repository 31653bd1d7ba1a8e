#include "engine/BatterySaver.hpp"

namespace civic::engine {
namespace {

/// Frames come at the display's pace, a little early or late: one due within this is drawn, so that a
/// 60 Hz loop draws every other frame rather than every third.
constexpr double Tolerance = 0.002;

} // namespace

void BatterySaver::SetEnabled(bool enabled) { _enabled = enabled; }

void BatterySaver::NoteInput(double now)
{
    _lastInput = now;
    _nextDraw = now;
}

void BatterySaver::SetHidden(bool hidden, double now)
{
    _hidden = hidden;
    if (!hidden)
        NoteInput(now);
}

void BatterySaver::SetFocused(bool focused, double now)
{
    _focused = focused;
    if (focused)
        NoteInput(now);
}

bool BatterySaver::IsSaving(double now) const
{
    return _enabled && (_hidden || !_focused || now - _lastInput >= IdleSeconds);
}

bool BatterySaver::ShouldDraw(double now)
{
    if (!IsSaving(now)) {
        _nextDraw = now + SavingInterval;
        return true;
    }
    if (_hidden || now + Tolerance < _nextDraw)
        return false;
    // The schedule moves by whole intervals, so the long-run rate never passes the cap; after a long
    // pause it starts again from now rather than drawing a burst to catch up.
    _nextDraw += SavingInterval;
    if (_nextDraw < now)
        _nextDraw = now + SavingInterval;
    return true;
}

} // namespace civic::engine
