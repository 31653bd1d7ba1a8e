#pragma once

#include "engine/Input.hpp"
#include "engine/Renderer.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace civic::engine {

class AudioDevice;
class AudioMixer;

/// What the platform reports once per frame besides input.
struct PlatformEvents {
    bool QuitRequested = false;
    std::optional<bool> Paused;  ///< set when the window was minimised (true) or restored (false)
    std::optional<bool> Focused; ///< set when the window lost (false) or gained (true) focus
};

/// A window and its devices, or none at all (headless). Chosen at start-up; the engine talks only
/// to this interface.
class Platform {
public:
    virtual ~Platform() = default;

    virtual bool IsHeadless() const = 0;
    /// Whether drawn frames go anywhere. The host draws nothing for a platform that would throw
    /// them away: drawing only reads the scene, so leaving it out changes nothing else.
    virtual bool ShowsFrames() { return true; }
    virtual void PollEvents(PlatformEvents& events, InputState& input) = 0;
    virtual Renderer& GetRenderer() = 0;
    virtual void Present() = 0;
    /// Writes the last presented frame as PNG.
    virtual bool SaveScreenshot(const std::filesystem::path& file, std::string* error) = 0;
    /// Sleeps for pacing; headless platforms return at once.
    virtual void Sleep(double seconds) = 0;
    /// A sound output that plays `mixer` (which outlives it), or null with the reason in `error`
    /// when a device should exist but cannot be opened. Platforms without sound (headless ones)
    /// give the null device.
    virtual std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, std::string* error);

    /// Puts `text` (UTF-8) on the system clipboard; false, with the reason, where there is none or it
    /// refuses. The base platform has none.
    virtual bool SetClipboardText(std::string_view text, std::string* error);
    /// The clipboard's text; nothing when it holds no text or there is no clipboard.
    virtual std::optional<std::string> ClipboardText();
};

} // namespace civic::engine
