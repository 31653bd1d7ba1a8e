#include "game/ads/AdsManager.hpp"

#include "engine/Clock.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Log.hpp"
#include "engine/Settings.hpp"
#include "engine/Time.hpp"
#include "game/economy/Wallets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace civic::game {

using engine::Settings;

void AdsManager::Start() { LoadTimer(); }

void AdsManager::OnApplicationPause(bool paused)
{
    if (paused)
        SaveTimer();
}

void AdsManager::OnApplicationFocus(bool focused)
{
    if (!focused)
        SaveTimer();
}

void AdsManager::OnApplicationQuit()
{
    SaveTimer();
    Singleton::OnApplicationQuit();
}

void AdsManager::MultiplierTimerReward() { StartOrExtendTimer(); }

void AdsManager::CashReward() {}

void AdsManager::StartOrExtendTimer()
{
    if (!_timerHandle) {
        _remainingTime = _timerDuration;
        _timerHandle = StartCoroutine(Countdown());
        TimerStarted();
    } else {
        _remainingTime = std::min(_remainingTime + _timerDuration, _maxTimerDuration);
        _onTimerStarted.Invoke(_remainingTime, _maxTimerDuration);
    }
    // The player watched a video for this; it must survive a crash right after.
    SaveTimer();
}

void AdsManager::TimerStarted()
{
    _onTimerStarted.Invoke(_remainingTime, _maxTimerDuration);
    if (Wallets::HasInstance())
        Wallets::Instance()->AddRevenueMultiplier(BoostMultiplier);
}

engine::Task<> AdsManager::Countdown()
{
    // The frame that started the boost is not part of it: the count begins with the next one.
    while (_remainingTime > 0) {
        co_await engine::NextFrame();
        _remainingTime -= engine::Time::DeltaTime();
    }
    OnTimerFinished();
}

void AdsManager::OnTimerFinished()
{
    _remainingTime = 0;
    _onTimerEnded.Invoke();
    _timerHandle = {};
    if (Wallets::HasInstance())
        Wallets::Instance()->RemoveRevenueMultiplier(BoostMultiplier);
    SaveTimer();
}

void AdsManager::SaveTimer()
{
    Settings::SetFloat(TimerKey, _remainingTime);
    Settings::SetString(ExitTimeKey, engine::IsoUtcText(engine::Clock::UtcNow()));
    Settings::Save();
}

void AdsManager::LoadTimer()
{
    if (!Settings::HasKey(TimerKey) || !Settings::HasKey(ExitTimeKey))
        return;
    const std::string exitText = Settings::GetString(ExitTimeKey);
    const auto exitTime = engine::ParseIsoTime(exitText);
    if (!exitTime) {
        engine::Log::Warning(
            fmt::format("AdsManager: saved exit time '{}' is not a UTC date; the boost is not resumed", exitText));
        return;
    }
    const float saved = Settings::GetFloat(TimerKey);
    // A damaged value can never mean more than the cap.
    const float stored = std::isfinite(saved) ? std::clamp(saved, 0.0f, _maxTimerDuration) : 0.0f;
    if (stored != saved)
        engine::Log::Warning(fmt::format("AdsManager: stored value of '{}' is {}, outside 0 to {}; using {}",
                                         TimerKey, saved, _maxTimerDuration, stored));
    // A clock set back since the save reads as no time away, never as time won back; a quit time centuries
    // ago saturates rather than overflowing the subtraction.
    const double away = std::max(
        0.0, std::chrono::duration<double>(engine::Clock::Elapsed(*exitTime, engine::Clock::UtcNow())).count());
    const float remaining = static_cast<float>(stored - away);
    if (remaining <= 0)
        return;
    _remainingTime = remaining;
    _timerHandle = StartCoroutine(Countdown());
    TimerStarted();
}

} // namespace civic::game
