#pragma once

#include "engine/Coroutine.hpp"
#include "engine/Delegate.hpp"
#include "kit/Singleton.hpp"

#include <string_view>

namespace civic::game {

/// The income boost bought with the rewarded video "multiplier_timer_reward": while its countdown
/// runs, the gameplay manager's revenue multiplier carries 1 more. Another video while it runs
/// extends it, up to an hour left; the multiplier is not raised twice. The countdown runs in scaled
/// game time, so it stands still while a video holds the time scale at 0.
///
/// The time left survives the game ending: it is saved with the wall-clock time (UTC) whenever a
/// boost starts, grows or ends, and on pause, focus loss and quit (a phone ends a backgrounded game
/// without a quit notice), and the next start resumes what is left after the time spent away. A
/// clock set back counts as no time away, so it never lengthens the boost.
class AdsManager : public kit::Singleton<AdsManager> {
public:
    static constexpr std::string_view TimerKey = "AdsManager_Timer";
    static constexpr std::string_view ExitTimeKey = "AdsManager_ExitTime";
    /// Seconds of one boost and of one extension.
    static constexpr float TimerDuration = 300;
    /// Seconds the time left never exceeds.
    static constexpr float MaxTimerDuration = 3600;
    /// Added to the revenue multiplier while a boost runs.
    static constexpr float BoostMultiplier = 1;

    /// Seconds left; 0 when no boost runs.
    float RemainingTime() const { return _remainingTime; }
    float MaxTime() const { return _maxTimerDuration; }
    bool IsTimerRunning() const { return static_cast<bool>(_timerHandle); }

    /// Raised with (seconds left, maximum seconds) when a boost starts or is extended.
    engine::Action<float, float>& OnTimerStarted() { return _onTimerStarted; }
    engine::Action<>& OnTimerEnded() { return _onTimerEnded; }

    /// The grant of the rewarded video "multiplier_timer_reward".
    void MultiplierTimerReward();
    void StartOrExtendTimer();
    /// Grants nothing.
    void CashReward();

    /// Resumes a saved boost less the wall-clock time since it was saved.
    void LoadTimer();
    /// Writes the time left and the current UTC time, and the settings store to disk.
    void SaveTimer();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    engine::Task<> Countdown();
    void TimerStarted();
    void OnTimerFinished();

    float _timerDuration = TimerDuration;
    float _maxTimerDuration = MaxTimerDuration;
    float _remainingTime = 0;
    engine::Coroutine _timerHandle;
    engine::Action<float, float> _onTimerStarted;
    engine::Action<> _onTimerEnded;
};

} // namespace civic::game
