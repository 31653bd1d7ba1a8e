#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SaveCode.hpp"

#include <functional>
#include <optional>
#include <string>

namespace civic::engine {
class Text;
}
namespace civic::kit {
class CanvasGroupUtilities;
}

namespace civic::game {

class StatisticsPanel;
class StatisticsTracker;
class VolumeSlider;

/// The settings panel: music and sound volumes, the battery saver, reduced motion, the number notation
/// and the save code's copy and paste. Every choice is saved with the device's preferences and applied
/// at once. A pasted code is checked first (a refused one only says why); a sound one asks for
/// confirmation, then the current progress is backed up and replaced, and the game starts again on it.
class SettingsPanel : public engine::Component {
public:
    static constexpr std::string_view CopiedMessage = "Save code copied to the clipboard.";
    static constexpr std::string_view ImportQuestion =
        "Replace your progress with the pasted save code? Your current progress is backed up first.";

    // Scene data.
    void SetPanel(engine::Ref<kit::CanvasGroupUtilities> panel) { _panel = std::move(panel); }
    void SetConfirmation(engine::Ref<kit::CanvasGroupUtilities> confirmation) { _confirmation = std::move(confirmation); }
    void SetMusicSlider(engine::Ref<VolumeSlider> slider) { _musicSlider = std::move(slider); }
    void SetSoundSlider(engine::Ref<VolumeSlider> slider) { _soundSlider = std::move(slider); }
    void SetBatterySaverText(engine::Ref<engine::Text> text) { _batterySaverText = std::move(text); }
    void SetReducedMotionText(engine::Ref<engine::Text> text) { _reducedMotionText = std::move(text); }
    void SetNotationText(engine::Ref<engine::Text> text) { _notationText = std::move(text); }
    void SetMessageText(engine::Ref<engine::Text> text) { _messageText = std::move(text); }
    void SetStatistics(engine::Ref<StatisticsPanel> statistics) { _statistics = std::move(statistics); }
    void SetTracker(engine::Ref<StatisticsTracker> tracker) { _tracker = std::move(tracker); }
    /// Starts the game again on the replaced progress (the scene wiring loads the first scene).
    void SetRestart(std::function<void()> restart) { _restart = std::move(restart); }
    void SetNotationChanged(std::function<void()> changed) { _notationChanged = std::move(changed); }

    /// Puts the saved preferences into effect: the battery saver and reduced motion on the host (the
    /// volumes are the audio manager's own at its start).
    static void ApplySavedPreferences(engine::Application& app);

    bool IsOpen() const;
    void Open();
    void Close();

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void ToggleBatterySaver();
    void ToggleReducedMotion();
    void ToggleNotation();
    void CopySaveCode();
    /// Reads the clipboard: refuses what is not a sound code (saying why), or asks for confirmation.
    void PasteSaveCode();
    /// The same for a code given as text (the clipboard's, or a test's).
    void OfferSaveCode(std::string_view text);
    void ConfirmImport();
    void CancelImport();
    bool IsAskingToImport() const { return _pending.has_value(); }
    void OpenStatistics();

    std::string Message() const;

protected:
    void Start() override;

private:
    void Refresh();
    void Say(std::string message);

    engine::Ref<kit::CanvasGroupUtilities> _panel;
    engine::Ref<kit::CanvasGroupUtilities> _confirmation;
    engine::Ref<VolumeSlider> _musicSlider;
    engine::Ref<VolumeSlider> _soundSlider;
    engine::Ref<engine::Text> _batterySaverText;
    engine::Ref<engine::Text> _reducedMotionText;
    engine::Ref<engine::Text> _notationText;
    engine::Ref<engine::Text> _messageText;
    engine::Ref<StatisticsPanel> _statistics;
    engine::Ref<StatisticsTracker> _tracker;
    std::function<void()> _restart;
    std::function<void()> _notationChanged;
    std::optional<engine::SaveCode::Contents> _pending;
};

} // namespace civic::game
