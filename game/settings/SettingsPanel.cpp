/*
 * Runs the settings panel: volumes, three switches, and the copying and importing of progress as a
 * save code. Changes go to the device preferences, or for volumes to the audio manager if there is
 * one, and Refresh brings the controls back in line with the stored values. An import takes two
 * steps: OfferSaveCode decodes a text into _pending and asks, then ConfirmImport applies it or
 * CancelImport drops it. The linked controls may be missing, and each is checked before use.
 */
#include "game/settings/SettingsPanel.hpp"

#include "engine/Application.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/documents/DataSaverRegistry.hpp"
#include "game/media/AudioManager.hpp"
#include "game/save/DevicePreferences.hpp"
#include "game/settings/StatisticsPanel.hpp"
#include "game/settings/StatisticsTracker.hpp"
#include "game/settings/VolumeSlider.hpp"
#include "kit/CanvasGroupUtilities.hpp"

#include <chrono>

namespace civic::game {
namespace {

std::string_view OnOff(bool on) { return on ? "On" : "Off"; }

} // namespace

// Works on the application passed in and on no field of the panel; Start uses it to put the saved
// choices into effect, even if the panel is never opened.
void SettingsPanel::ApplySavedPreferences(engine::Application& app)
{
    app.FramePacing().SetEnabled(DevicePreferences::BatterySaver());
    app.SetReducedMotion(DevicePreferences::ReducedMotion());
}

void SettingsPanel::Start()
{
    ApplySavedPreferences(App());
    if (auto* slider = _musicSlider.Get())
        slider->ValueChanged().Add(engine::Delegate<void(float)>(this, &SettingsPanel::SetMusicVolume));
    if (auto* slider = _soundSlider.Get())
        slider->ValueChanged().Add(engine::Delegate<void(float)>(this, &SettingsPanel::SetSoundVolume));
    Refresh();
}

// Without a linked panel the answer is false.
bool SettingsPanel::IsOpen() const
{
    auto* panel = _panel.Get();
    return panel && panel->IsVisible();
}

// Reads the values anew, since they may have changed while the panel was closed, and clears the
// message left from the last visit.
void SettingsPanel::Open()
{
    Refresh();
    Say({});
    if (auto* panel = _panel.Get())
        panel->ShowGroup();
}

void SettingsPanel::Close()
{
    // A code still waiting for an answer is dropped, so that it cannot be confirmed at a later
    // visit.
    CancelImport();
    if (auto* panel = _panel.Get())
        panel->HideGroup();
}

void SettingsPanel::Refresh()
{
    if (auto* slider = _musicSlider.Get()) {
        const bool muted = AudioManager::HasInstance() && AudioManager::Instance()->IsMusicMuted();
        // The switch and the slider say the same: muted music reads as a volume of 0.
        slider->SetValueWithoutNotify(muted ? 0.0f : DevicePreferences::MusicVolume());
    }
    if (auto* slider = _soundSlider.Get())
        slider->SetValueWithoutNotify(DevicePreferences::SoundVolume());
    if (auto* text = _batterySaverText.Get())
        text->SetText(std::string(OnOff(DevicePreferences::BatterySaver())));
    if (auto* text = _reducedMotionText.Get())
        text->SetText(std::string(OnOff(DevicePreferences::ReducedMotion())));
    // Both samples stand for the same number, 1,230,000,000, so the switch shows its effect
    // instead of a name.
    if (auto* text = _notationText.Get())
        text->SetText(DevicePreferences::Notation() == NumberNotation::Scientific ? "1.23e9" : "1.23b");
}

void SettingsPanel::Say(std::string message)
{
    if (auto* text = _messageText.Get())
        text->SetText(std::move(message));
}

// Gives an empty string both for an empty message and for a missing text element.
std::string SettingsPanel::Message() const
{
    auto* text = _messageText.Get();
    return text ? text->GetText() : std::string();
}

// With an audio manager the volume goes to it alone; the preference is written directly only when
// there is none to tell.
void SettingsPanel::SetMusicVolume(float volume)
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->SetMusicVolume(volume);
    else
        DevicePreferences::SetMusicVolume(volume);
}

void SettingsPanel::SetSoundVolume(float volume)
{
    if (AudioManager::HasInstance())
        AudioManager::Instance()->SetSoundVolume(volume);
    else
        DevicePreferences::SetSoundVolume(volume);
}

void SettingsPanel::ToggleBatterySaver()
{
    DevicePreferences::SetBatterySaver(!DevicePreferences::BatterySaver());
    // Reads the preference back after writing it, so that the application follows what was stored.
    App().FramePacing().SetEnabled(DevicePreferences::BatterySaver());
    Refresh();
}

void SettingsPanel::ToggleReducedMotion()
{
    DevicePreferences::SetReducedMotion(!DevicePreferences::ReducedMotion());
    App().SetReducedMotion(DevicePreferences::ReducedMotion());
    Refresh();
}

void SettingsPanel::ToggleNotation()
{
    // Anything other than Scientific switches to Scientific, so the player moves between two
    // states.
    DevicePreferences::SetNotation(DevicePreferences::Notation() == NumberNotation::Scientific
                                       ? NumberNotation::Abbreviated
                                       : NumberNotation::Scientific);
    // Called after the new notation is stored, so a listener that reads the preference gets the
    // new value.
    if (_notationChanged)
        _notationChanged();
    Refresh();
}

// The order is needed: the tracker saves its running numbers, the settings are committed, and only
// then is the code gathered. Gathering first would leave the latest progress out.
void SettingsPanel::CopySaveCode()
{
    if (auto* tracker = _tracker.Get())
        tracker->Save();
    App().Settings().Commit();
    // The same IsDeviceKey test goes to Apply in ConfirmImport, so both ends tell device keys from
    // progress by one rule.
    const auto contents = engine::SaveCode::Gather(App().Settings(), App().Backups(), DevicePreferences::IsDeviceKey);
    std::string error;
    if (App().Display().SetClipboardText(engine::SaveCode::Encode(contents), &error))
        Say(std::string(CopiedMessage));
    else
        Say("The save code could not be copied: " + error);
}

void SettingsPanel::PasteSaveCode()
{
    const auto text = App().Display().ClipboardText();
    if (!text || text->empty()) {
        Say("The clipboard holds no save code: copy one first.");
        return;
    }
    OfferSaveCode(*text);
}

// Nothing is overwritten at this stage. A readable code replaces any earlier one in _pending; an
// unreadable one also discards what was waiting, so the question never refers to an old code.
void SettingsPanel::OfferSaveCode(std::string_view text)
{
    auto* backups = App().Backups();
    // Decoding works without backups too, with a null file list; the import is refused for that
    // reason only in ConfirmImport.
    auto decoded = engine::SaveCode::Decode(text, backups ? &backups->IncludedFiles() : nullptr);
    if (!decoded.Save) {
        CancelImport();
        Say(decoded.Error + " Nothing was changed.");
        return;
    }
    _pending = std::move(decoded.Save);
    Say(std::string(ImportQuestion));
    if (auto* confirmation = _confirmation.Get())
        confirmation->ShowGroup();
}

void SettingsPanel::CancelImport()
{
    _pending.reset();
    if (auto* confirmation = _confirmation.Get())
        confirmation->HideGroup();
}

// Applies the pending save. Without one, as after a second press, it does nothing. A failure
// leaves the tracker saving as before, but the code is gone from _pending and has to be offered
// again.
void SettingsPanel::ConfirmImport()
{
    if (!_pending)
        return;
    // Moved out first, because CancelImport clears _pending while closing the question.
    auto save = std::move(*_pending);
    CancelImport();
    auto* backups = App().Backups();
    if (!backups) {
        Say("This game keeps no backups, so the progress cannot be replaced safely. Nothing was changed.");
        return;
    }
    // A document write still queued from this scene would land after the code's files and undo them.
    DataSaverRegistry::Of(App()).FlushAll();
    std::string error;
    if (!engine::SaveCode::Apply(save, App().Settings(), *backups, std::chrono::system_clock::now(),
                                 DevicePreferences::IsDeviceKey, &error)) {
        Say("The save code could not be imported: " + error);
        return;
    }
    // The running scene must not write its old numbers over the new progress on its way out.
    if (auto* tracker = _tracker.Get())
        tracker->StopSaving();
    Say("Save code imported.");
    // Comes last, so that no field of the panel is used after the restart has been asked for.
    if (_restart)
        _restart();
}

void SettingsPanel::OpenStatistics()
{
    if (auto* statistics = _statistics.Get())
        statistics->Open();
}

} // namespace civic::game
