#include "game/ads/DoubleIncomeRewardButton.hpp"

#include "engine/Delegate.hpp"
#include "engine/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsManager.hpp"

#include <fmt/format.h>

#include <cmath>

namespace civic::game {
namespace {

engine::Delegate<void(float, float)> StartedListener(DoubleIncomeRewardButton* button)
{
    return {button, &DoubleIncomeRewardButton::OnTimerStared};
}

engine::Delegate<void()> EndedListener(DoubleIncomeRewardButton* button)
{
    return {button, &DoubleIncomeRewardButton::OnTimeEnded};
}

} // namespace

std::string DoubleIncomeRewardButton::FormatTimeRemaining(float seconds)
{
    // Whole seconds, cut: the text never shows more time than is left. Minutes are counted in full
    // rather than as the minute part of an hour, so the longest boost does not read as "00:00".
    const int whole = seconds > 0 ? static_cast<int>(std::floor(seconds)) : 0;
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void DoubleIncomeRewardButton::OnEnable()
{
    Clear();
    if (!AdsManager::HasInstance())
        return;
    AdsManager* ads = AdsManager::Instance();
    ads->OnTimerStarted().Add(StartedListener(this));
    ads->OnTimerEnded().Add(EndedListener(this));
    _maxTime = ads->MaxTime();
    if (ads->RemainingTime() > 0) {
        _isTimerActive = true;
        _timeRemaining = ads->RemainingTime();
        SetTimeRemainingText();
    }
}

void DoubleIncomeRewardButton::OnDisable()
{
    if (!AdsManager::HasInstance())
        return;
    AdsManager* ads = AdsManager::Instance();
    ads->OnTimerStarted().Remove(StartedListener(this));
    ads->OnTimerEnded().Remove(EndedListener(this));
}

void DoubleIncomeRewardButton::OnTimerStared(float timeRemaining, float maxTime)
{
    _isTimerActive = true;
    _timeRemaining = timeRemaining;
    _maxTime = maxTime;
    SetTimeRemainingText();
}

void DoubleIncomeRewardButton::OnTimeEnded() { Clear(); }

void DoubleIncomeRewardButton::Update()
{
    if (!_isTimerActive || _timeRemaining <= 0)
        return;
    _timeRemaining -= engine::Time::DeltaTime();
    if (_timeRemaining <= HiddenBelowSeconds) {
        if (_timerText)
            _timerText->SetText("");
        if (_fillImage)
            _fillImage->SetFillAmount(0);
    } else {
        SetTimeRemainingText();
    }
}

void DoubleIncomeRewardButton::SetTimeRemainingText()
{
    if (_timerText)
        _timerText->SetText(FormatTimeRemaining(_timeRemaining));
    if (_fillImage)
        _fillImage->SetFillAmount(_maxTime > 0 ? _timeRemaining / _maxTime : 0);
}

void DoubleIncomeRewardButton::Clear()
{
    _isTimerActive = false;
    if (_timerText)
        _timerText->SetText("");
    if (_fillImage)
        _fillImage->SetFillAmount(0);
}

} // namespace civic::game
