#include "engine/platform/sdl/SdlPlatform.hpp"

#include "engine/Log.hpp"
#include "engine/platform/sdl/SdlAudioDevice.hpp"
#include "engine/platform/sdl/SdlContext.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace civic::engine {
namespace {

/// The UI's reference canvas is 1080×1920; the window keeps that shape.
constexpr int AspectWidth = 9;
constexpr int AspectHeight = 16;
/// Share of the display's usable area the window takes by default.
constexpr float DisplayShare = 0.9f;
constexpr int FallbackHeight = 960;
/// SDL's id for the device behind injected touches (any value but SDL_MOUSE_TOUCHID).
constexpr SDL_TouchID TestTouchDevice = 1;

void SetError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

std::pair<int, int> WindowSizeFor(const SdlPlatformOptions& options)
{
    if (options.Width > 0 && options.Height > 0)
        return {options.Width, options.Height};
    if (options.Width > 0)
        return {options.Width, options.Width * AspectHeight / AspectWidth};
    if (options.Height > 0)
        return {options.Height * AspectWidth / AspectHeight, options.Height};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {FallbackHeight * AspectWidth / AspectHeight, FallbackHeight};
    int height = static_cast<int>(static_cast<float>(usable.h) * DisplayShare);
    int width = height * AspectWidth / AspectHeight;
    if (width > static_cast<int>(static_cast<float>(usable.w) * DisplayShare)) {
        width = static_cast<int>(static_cast<float>(usable.w) * DisplayShare);
        height = width * AspectHeight / AspectWidth;
    }
    return {std::max(width, 1), std::max(height, 1)};
}

int DriverIndex(const std::string& name)
{
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && name == info.name)
            return i;
    }
    return -2;
}

RendererHandle CreateRenderer(SDL_Window* window, const SdlPlatformOptions& options, std::string* error)
{
    // Frames are drawn into a target texture (see SdlRenderer), so every renderer must offer them.
    const Uint32 vsync = options.VSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.RenderDriver.empty()) {
        const int index = DriverIndex(options.RenderDriver);
        if (index < 0) {
            SetError(error, "no SDL render driver named '" + options.RenderDriver + "'");
            return nullptr;
        }
        RendererHandle renderer(SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE | vsync));
        if (!renderer)
            SetError(error, "cannot create the '" + options.RenderDriver + "' renderer: " + SDL_GetError());
        return renderer;
    }
    RendererHandle renderer(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync));
    if (renderer)
        return renderer;
    const std::string accelerated = SDL_GetError();
    renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer)
        SetError(error,
                 "cannot create a renderer (accelerated: " + accelerated + "; software: " + SDL_GetError() + ")");
    return renderer;
}

Uint8 SdlButton(int button)
{
    switch (button) {
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    default: return SDL_BUTTON_LEFT;
    }
}

/// The engine's mouse button index (0 left, 1 right, 2 middle), or -1 for others.
int EngineButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options, std::string* error)
{
    auto context = SdlContext::Open(error);
    if (!context)
        return nullptr;
    const auto [width, height] = WindowSizeFor(options);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.HighDpi ? static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI) : 0u);
    WindowHandle window(
        SDL_CreateWindow("Civic Idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!window) {
        SetError(error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    RendererHandle renderer = CreateRenderer(window.get(), options, error);
    if (!renderer)
        return nullptr;
    auto drawing = std::make_unique<SdlRenderer>(std::move(renderer), options.ArtFolder);
    const Vec2 pixels = drawing->OutputSize();
    Log::Info(fmt::format("Window {}x{} ({}x{} pixels), {} renderer", width, height, pixels.x, pixels.y,
                          drawing->DriverName()));
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(context), std::move(window), std::move(drawing)));
}

SdlPlatform::SdlPlatform(std::unique_ptr<SdlContext> context, WindowHandle window,
                         std::unique_ptr<SdlRenderer> renderer)
    : _context(std::move(context)), _window(std::move(window)), _renderer(std::move(renderer)),
      _windowId(SDL_GetWindowID(_window.get()))
{
}

SdlPlatform::~SdlPlatform()
{
    // Before the window goes, while its drivers are still loaded.
    _context->PinLibrariesForLeakChecks();
}

Renderer& SdlPlatform::GetRenderer() { return *_renderer; }

void SdlPlatform::Present() { _renderer->Present(); }

bool SdlPlatform::SetClipboardText(std::string_view text, std::string* error)
{
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) == 0)
        return true;
    if (error)
        *error = SDL_GetError();
    return false;
}

std::optional<std::string> SdlPlatform::ClipboardText()
{
    if (!SDL_HasClipboardText())
        return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    return copy;
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& file, std::string* error)
{
    return _renderer->SaveFrame(file, error);
}

void SdlPlatform::Sleep(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::unique_ptr<AudioDevice> SdlPlatform::OpenAudioDevice(AudioMixer& mixer, std::string* error)
{
    auto device = SdlAudioDevice::Open(mixer, error);
    if (device)
        Log::Info(fmt::format("Sound: {} at {} Hz", device->Name(), device->SampleRate()));
    return device;
}

Vec2 SdlPlatform::WindowSize() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window.get(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 SdlPlatform::FromWindow(float x, float y) const
{
    const Vec2 output = _renderer->OutputSize();
    const Vec2 window = WindowSize();
    const float sx = window.x > 0 ? output.x / window.x : 1.0f;
    const float sy = window.y > 0 ? output.y / window.y : 1.0f;
    return {x * sx, output.y - y * sy};
}

Vec2 SdlPlatform::FromTouch(float x, float y) const
{
    const Vec2 output = _renderer->OutputSize();
    return {x * output.x, (1.0f - y) * output.y};
}

int SdlPlatform::FingerSlot(std::int64_t touch, std::int64_t finger, bool create)
{
    for (const auto& f : _fingers)
        if (f.Touch == touch && f.Id == finger)
            return f.Slot;
    if (!create)
        return -1;
    // The smallest free id from 1 up: 0 is the mouse, and small ids read well in logs and tests.
    // An id released in this poll stays taken until the next, so the input state never sees one
    // id go up and down again within a frame.
    const auto taken = [this](int slot) {
        return std::ranges::find(_releasedSlots, slot) != _releasedSlots.end() ||
               std::ranges::any_of(_fingers, [slot](const Finger& f) { return f.Slot == slot; });
    };
    int slot = 1;
    while (taken(slot))
        ++slot;
    _fingers.push_back({touch, finger, slot});
    return slot;
}

void SdlPlatform::ReleaseFinger(int slot)
{
    std::erase_if(_fingers, [slot](const Finger& f) { return f.Slot == slot; });
    _releasedSlots.push_back(slot);
}

std::optional<bool> SdlPlatform::PausedBy(const SDL_Event& event) const
{
    std::optional<bool> paused;
    if (event.type == SDL_APP_WILLENTERBACKGROUND)
        paused = true;
    else if (event.type == SDL_APP_DIDENTERFOREGROUND)
        paused = false;
    else if (event.type == SDL_WINDOWEVENT && event.window.windowID == _windowId) {
        switch (event.window.event) {
        // Not HIDDEN/SHOWN: X11 sends both while a window first maps, which is no pause.
        case SDL_WINDOWEVENT_MINIMIZED: paused = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: paused = false; break;
        default: break;
        }
    }
    if (paused && *paused == _paused)
        return std::nullopt;
    return paused;
}

std::optional<bool> SdlPlatform::FocusedBy(const SDL_Event& event) const
{
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != _windowId)
        return std::nullopt;
    std::optional<bool> focused;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        focused = true;
    else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        focused = false;
    if (focused && *focused == _focused)
        return std::nullopt;
    return focused;
}

bool SdlPlatform::Fits(const SDL_Event& event, const PlatformEvents& events) const
{
    if (auto paused = PausedBy(event); paused && events.Paused && *events.Paused != *paused)
        return false;
    if (auto focused = FocusedBy(event); focused && events.Focused && *events.Focused != *focused)
        return false;
    return true;
}

void SdlPlatform::PollEvents(PlatformEvents& events, InputState& input)
{
    _releasedSlots.clear();
    SDL_PumpEvents();
    SDL_Event event;
    // Events are looked at before they are taken: one that would undo a pause or focus change
    // already reported this frame stays queued for the next, so the game sees both changes.
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (!Fits(event, events))
            break;
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        Handle(event, events, input);
    }
    _renderer->RefreshOutputSize();
}

void SdlPlatform::SetPaused(bool paused, PlatformEvents& events, InputState& input)
{
    _paused = paused;
    events.Paused = paused;
    // A hidden window gets no release for fingers that are down; end them instead of leaving
    // them held until the next touch.
    if (paused)
        CancelPointers(input);
}

void SdlPlatform::SetFocused(bool focused, PlatformEvents& events)
{
    _focused = focused;
    events.Focused = focused;
}

void SdlPlatform::CancelPointers(InputState& input)
{
    for (const auto& f : _fingers) {
        input.FeedCancel(f.Slot);
        _releasedSlots.push_back(f.Slot);
    }
    _fingers.clear();
    if (_mouseDown) {
        input.FeedCancel(InputState::MouseFingerId);
        _mouseDown = false;
    }
}

void SdlPlatform::Handle(const SDL_Event& event, PlatformEvents& events, InputState& input)
{
    if (auto paused = PausedBy(event))
        SetPaused(*paused, events, input);
    if (auto focused = FocusedBy(event))
        SetFocused(*focused, events);

    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: events.QuitRequested = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != _windowId)
            break;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            events.QuitRequested = true;
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            _renderer->RefreshOutputSize();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            _renderer->Reshow(); // the kept frame must be shown again even if nothing changed
        break;
    case SDL_RENDER_DEVICE_RESET: _renderer->DeviceReset(); break;
    case SDL_RENDER_TARGETS_RESET: _renderer->DeviceReset(); break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events too; SDL's mouse imitation of them would double them.
        if (event.button.which == SDL_TOUCH_MOUSEID)
            break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const Vec2 position = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        input.FeedMouseMove(position);
        const int button = EngineButton(event.button.button);
        if (button < 0)
            break;
        input.FeedMouseButton(button, down);
        if (button == 0 && down && !_mouseDown) {
            _mouseDown = true;
            input.FeedDown(InputState::MouseFingerId, position);
        } else if (button == 0 && !down && _mouseDown) {
            _mouseDown = false;
            input.FeedUp(InputState::MouseFingerId, position);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        const Vec2 position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        input.FeedMouseMove(position);
        if (_mouseDown)
            input.FeedMove(InputState::MouseFingerId, position);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        float steps = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            steps = -steps;
        input.FeedScroll(steps);
        break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break;
        const Vec2 position = FromTouch(event.tfinger.x, event.tfinger.y);
        const int slot = FingerSlot(event.tfinger.touchId, event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0)
            break;
        if (event.type == SDL_FINGERDOWN) {
            input.FeedDown(slot, position);
        } else if (event.type == SDL_FINGERMOTION) {
            input.FeedMove(slot, position);
        } else {
            input.FeedUp(slot, position);
            ReleaseFinger(slot);
        }
        break;
    }
    default: break;
    }
}

void SdlPlatform::InjectEventForTest(const SdlTestEvent& test)
{
    using Kind = SdlTestEvent::Kind;
    SDL_Event event;
    SDL_zero(event);
    const auto windowEvent = [&](SDL_WindowEventID id) {
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = _windowId;
        event.window.event = static_cast<Uint8>(id);
    };
    const int x = static_cast<int>(std::lround(test.Position.x));
    const int y = static_cast<int>(std::lround(test.Position.y));
    const Uint32 mouse = test.FromTouch ? SDL_TOUCH_MOUSEID : 0;
    switch (test.Type) {
    case Kind::Quit: event.type = SDL_QUIT; break;
    case Kind::WindowClose: windowEvent(SDL_WINDOWEVENT_CLOSE); break;
    case Kind::Minimized: windowEvent(SDL_WINDOWEVENT_MINIMIZED); break;
    case Kind::Restored: windowEvent(SDL_WINDOWEVENT_RESTORED); break;
    case Kind::FocusLost: windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); break;
    case Kind::FocusGained: windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); break;
    case Kind::MouseDown:
    case Kind::MouseUp:
        event.type = test.Type == Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = _windowId;
        event.button.which = mouse;
        event.button.button = SdlButton(test.Button);
        event.button.state = test.Type == Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        break;
    case Kind::MouseMove:
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = _windowId;
        event.motion.which = mouse;
        event.motion.x = x;
        event.motion.y = y;
        break;
    case Kind::Wheel:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = _windowId;
        event.wheel.which = mouse;
        event.wheel.y = static_cast<Sint32>(std::lround(test.WheelSteps));
        event.wheel.preciseY = test.WheelSteps;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    case Kind::FingerDown:
    case Kind::FingerMove:
    case Kind::FingerUp:
        event.type = test.Type == Kind::FingerDown ? SDL_FINGERDOWN
                     : test.Type == Kind::FingerMove ? SDL_FINGERMOTION
                                                     : SDL_FINGERUP;
        event.tfinger.touchId = TestTouchDevice;
        event.tfinger.fingerId = test.Finger;
        event.tfinger.x = test.Position.x;
        event.tfinger.y = test.Position.y;
        event.tfinger.pressure = 1;
        event.tfinger.windowID = _windowId;
        break;
    }
    SDL_PushEvent(&event);
}

std::unique_ptr<Platform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* error)
{
    return SdlPlatform::Create(options, error);
}

} // namespace civic::engine
