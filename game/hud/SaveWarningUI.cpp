#include "game/hud/SaveWarningUI.hpp"

#include "engine/GameObject.hpp"
#include "engine/IsoTime.hpp"
#include "engine/SaveStatus.hpp"
#include "engine/Settings.hpp"
#include "engine/Time.hpp"
#include "engine/ui/Text.hpp"

#include <fmt/format.h>

namespace civic::game {

std::string SaveWarningUI::CannotSaveText(std::string_view reason)
{
    return fmt::format("Progress can't be saved: {}", reason);
}

std::string SaveWarningUI::RestoredText(std::chrono::system_clock::time_point backupTime)
{
    // "2026-12-23T12:34:56Z" read as "2026-12-23 12:34 UTC".
    const std::string iso = engine::IsoUtcText(backupTime);
    return fmt::format("Progress was restored from the backup of {} {} UTC", iso.substr(0, 10), iso.substr(11, 5));
}

void SaveWarningUI::Start()
{
    if (const auto restored = engine::Settings::Status().RestoredFrom) {
        _restoredText = RestoredText(*restored);
        _restoredNoticeLeft = RestoredNoticeSeconds;
    }
    Show(CurrentText());
}

void SaveWarningUI::Update()
{
    if (_restoredNoticeLeft > 0)
        _restoredNoticeLeft -= engine::Time::UnscaledDeltaTime();
    Show(CurrentText());
}

std::string SaveWarningUI::CurrentText() const
{
    const engine::SaveProblem problem = engine::Settings::Status().Problem;
    if (problem != engine::SaveProblem::None)
        return CannotSaveText(engine::Describe(problem));
    return _restoredNoticeLeft > 0 ? _restoredText : std::string();
}

void SaveWarningUI::Show(std::string text)
{
    if (text == _shown && (!_elements.Panel || _elements.Panel->ActiveSelf() == !text.empty()))
        return;
    _shown = std::move(text);
    if (auto* label = _elements.Label.Get())
        label->SetText(_shown);
    if (auto* panel = _elements.Panel.Get())
        panel->SetActive(!_shown.empty());
}

} // namespace civic::game
