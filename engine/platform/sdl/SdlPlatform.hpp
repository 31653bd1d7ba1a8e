#pragma once

#include "engine/Platform.hpp"
#include "engine/platform/sdl/SdlDeleter.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace civic::engine {

class SdlContext;
class SdlRenderer;

struct SdlPlatformOptions {
    /// Window size in screen coordinates. With both 0 the window keeps the 9:16 reference aspect
    /// at 90% of the display's usable height; with one 0 that side follows from the other.
    int Width = 0;
    int Height = 0;
    /// Draw at the display's full pixel density (output pixels may then exceed the window size).
    bool HighDpi = true;
    bool VSync = true;
    /// Where DrawImage finds `<name>.svg`.
    std::filesystem::path ArtFolder;
    /// An SDL render driver to use ("opengl", "software"); empty takes an accelerated one and
    /// falls back to software drawing.
    std::string RenderDriver;
};

/// A device event for window tests; it goes through SDL's own queue like a real one.
struct SdlTestEvent {
    enum class Kind {
        Quit,
        WindowClose,
        Minimized,
        Restored,
        FocusLost,
        FocusGained,
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,
        FingerDown,
        FingerMove,
        FingerUp,
    };
    Kind Type = Kind::Quit;
    /// Window coordinates (top-left origin, y down) for mouse events; 0..1 across the window for
    /// fingers.
    Vec2 Position{};
    /// 0 left, 1 right, 2 middle.
    int Button = 0;
    /// SDL's id of a finger (any number; the platform maps it to a small one).
    std::int64_t Finger = 0;
    /// Mark the event as SDL's mouse imitation of a touch, which the platform must ignore.
    bool FromTouch = false;
    float WheelSteps = 0;
};

/// The desktop and phone platform on SDL2: a portrait window, its renderer, mouse, touch and
/// window events. Positions given to the input state are output pixels with the origin at the
/// bottom-left corner.
class SdlPlatform final : public Platform {
public:
    /// Null with a reason in `error` when no window can be opened (no display, no renderer).
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options, std::string* error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool IsHeadless() const override { return false; }
    void PollEvents(PlatformEvents& events, InputState& input) override;
    Renderer& GetRenderer() override;
    SdlRenderer& Sdl() { return *_renderer; }
    void Present() override;
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error) override;
    void Sleep(double seconds) override;
    /// The sound card through SDL's audio; null with the reason when none opens.
    std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, std::string* error) override;
    bool SetClipboardText(std::string_view text, std::string* error) override;
    std::optional<std::string> ClipboardText() override;

    /// Size of the window in screen coordinates; the renderer's output size is in pixels.
    Vec2 WindowSize() const;
    /// Queues `event` for the next PollEvents, behind whatever SDL already holds.
    void InjectEventForTest(const SdlTestEvent& event);

private:
    SdlPlatform(std::unique_ptr<SdlContext> context, WindowHandle window, std::unique_ptr<SdlRenderer> renderer);

    /// False when the event changes a state this frame already reports, so it waits a frame.
    bool Fits(const SDL_Event& event, const PlatformEvents& events) const;
    void Handle(const SDL_Event& event, PlatformEvents& events, InputState& input);
    void SetPaused(bool paused, PlatformEvents& events, InputState& input);
    void SetFocused(bool focused, PlatformEvents& events);
    void CancelPointers(InputState& input);
    /// Window coordinates to output pixels with y up.
    Vec2 FromWindow(float x, float y) const;
    /// Normalised touch coordinates to output pixels with y up.
    Vec2 FromTouch(float x, float y) const;
    /// The small id of a finger (from 1); -1 for a finger not yet down unless `create`.
    int FingerSlot(std::int64_t touch, std::int64_t finger, bool create);
    void ReleaseFinger(int slot);
    /// The pause or focus state an event moves to, when it differs from the current one.
    std::optional<bool> PausedBy(const SDL_Event& event) const;
    std::optional<bool> FocusedBy(const SDL_Event& event) const;

    std::unique_ptr<SdlContext> _context;
    WindowHandle _window;
    std::unique_ptr<SdlRenderer> _renderer;
    std::uint32_t _windowId = 0;
    bool _paused = false;
    bool _focused = true;
    bool _mouseDown = false;
    struct Finger {
        std::int64_t Touch;
        std::int64_t Id;
        int Slot;
    };
    std::vector<Finger> _fingers;
    std::vector<int> _releasedSlots; ///< ids whose finger went up during the current poll
};

/// The SDL platform behind the engine's interface, for code that must not see SDL; null with a
/// reason in `error` when no window can be opened.
std::unique_ptr<Platform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* error);

} // namespace civic::engine
