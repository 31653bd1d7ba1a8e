/*
 * Counts a cooldown down frame by frame in Update: while time remains the label shows it, and the
 * first update that starts without any switches label and art to ready. OnClick restarts the cycle
 * and opens the panel. The time left decides whether a press counts; _ready just records that the
 * switch has been shown.
 */
#include "game/cashfortrash/UITrashCashButton.hpp"

#include "engine/Time.hpp"
#include "engine/animation/SkeletonAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/cashfortrash/UITrashCash.hpp"
#include "game/widgets/SkeletonArt.hpp"

#include <fmt/format.h>

#include <cmath>

namespace civic::game {

// For 125.7 seconds, minutes is floor(2.095) = 2 and seconds is floor(5.7) = 5, which gives
// "2:05".
std::string UITrashCashButton::TimerText(float timeRemaining)
{
    const auto minutes = static_cast<int>(std::floor(timeRemaining / 60));
    const auto seconds = static_cast<int>(std::floor(timeRemaining - static_cast<float>(minutes) * 60));
    const std::string secondsText = seconds > 9 ? std::to_string(seconds) : fmt::format("0{}", seconds);
    return fmt::format("{}:{}", minutes, secondsText);
}

void UITrashCashButton::Awake()
{
    Play(_elements.Off);
    if (auto* button = _elements.Button.Get()) {
        button->OnClick().Add({this, &UITrashCashButton::OnClick});
        _listens = true;
    }
}

void UITrashCashButton::OnDestroy()
{
    if (_listens)
        if (auto* button = _elements.Button.Get())
            button->OnClick().Remove({this, &UITrashCashButton::OnClick});
    _listens = false;
}

void UITrashCashButton::Play(const std::string& animation)
{
    if (auto* view = _elements.AnimationView.Get())
        PlayArtAnimation(*view, animation, true);
}

void UITrashCashButton::Update()
{
    if (_timeRemaining > 0) {
        _timeRemaining -= engine::Time::DeltaTime();
        if (auto* label = _elements.Label.Get())
            label->SetText(TimerText(std::max(0.0f, _timeRemaining)));
    } else if (!_ready) {
        if (auto* label = _elements.Label.Get())
            label->SetText(std::string(ReadyText));
        _ready = true;
        Play(_elements.On);
    }
    // Compared after the countdown step, so the button opens in the same frame the time runs out.
    if (auto* button = _elements.Button.Get(); button && button->Interactable() != (_timeRemaining <= 0))
        button->SetInteractable(_timeRemaining <= 0);
}

void UITrashCashButton::OnClick()
{
    if (_timeRemaining > 0)
        return;
    // Clearing _ready lets Update show the ready text and art again once the new cooldown ends.
    _ready = false;
    _timeRemaining = _duration;
    if (auto* panel = _elements.Panel.Get())
        panel->Show();
    Play(_elements.Off);
}

} // namespace civic::game
