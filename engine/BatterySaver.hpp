#pragma once

namespace civic::engine {

/// Decides which frames of the real-time loop are drawn. Off, every frame is. On, after `IdleSeconds`
/// without input, and while the window has lost its focus, at most `SavingFrameRate` frames a second are
/// drawn; while the window is hidden (minimised, or the game in the background) none are. Frames that are
/// not drawn still run in full: the game clock, timers, tweens and coroutines advance exactly as they do
/// when every frame is drawn. Any input (and the window coming back) draws the next frame at once.
///
/// Times are the host's unscaled play time in seconds.
class BatterySaver {
public:
    static constexpr double IdleSeconds = 10;
    static constexpr int SavingFrameRate = 30;
    static constexpr double SavingInterval = 1.0 / SavingFrameRate;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    /// Input arrived at `now`.
    void NoteInput(double now);
    void SetHidden(bool hidden, double now);
    void SetFocused(bool focused, double now);
    bool Hidden() const { return _hidden; }

    /// Whether the saver holds the frame rate down at `now` (or stops drawing).
    bool IsSaving(double now) const;
    /// Whether the frame of `now` is drawn; a drawn frame counts towards the cap.
    bool ShouldDraw(double now);

private:
    bool _enabled = false;
    bool _hidden = false;
    bool _focused = true;
    double _lastInput = 0;
    /// The earliest time the next capped frame may be drawn.
    double _nextDraw = 0;
};

} // namespace civic::engine
